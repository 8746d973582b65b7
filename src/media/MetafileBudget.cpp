/*
 * Adds each charge to a running total for the whole read and throws once that total would pass its
 * bound. Cancellation is checked first, so a cancelled read ends as cancelled even if the budget
 * is spent too.
 */
#include "MetafileBudget.h"

#include "BoundedFile.h"

namespace kinoru {

void MetafileBudget::spendBytes(qint64 bytes)
{
    checkCancelled();
    m_bytes += bytes;
    if (m_bytes > metafile::kMaxTreeBytes)
        throw MetafileBudgetExceeded(QStringLiteral("読み込むファイルが大きすぎます (参照先と合わせて %1 まで)。").arg(sizeInWords(metafile::kMaxTreeBytes)));
}

void MetafileBudget::spendMarkup(qint64 elementsAndAttributes)
{
    checkCancelled();
    m_markup += elementsAndAttributes;
    if (m_markup > metafile::kMaxTreeMarkup)
        throw MetafileBudgetExceeded(QStringLiteral("要素と属性が多すぎます (参照先と合わせて %1 個まで)。").arg(metafile::kMaxTreeMarkup));
}

void MetafileBudget::spendItems(qint64 items)
{
    checkCancelled();
    // Added as a difference to the bound, so that a huge count cannot overflow.
    if (items > metafile::kMaxTreeItems - m_items)
        throw MetafileBudgetExceeded(QStringLiteral("繰り返しと参照で展開する項目が多すぎます (%1 項目まで)。").arg(metafile::kMaxTreeItems));
    // With 999990 items spent, 10 more reach this line; 11 throw and leave the total unchanged.
    m_items += items;
}

} // namespace kinoru
