/*
 * Pairs keys with pictures through two parallel lists, so both must grow together.
 */
#include "ImageList.h"

#include "common/KinoruError.h"

namespace kinoru {

void ImageList::add(const QString& key, const QIcon& picture)
{
    m_keys << key;
    m_pictures << picture;
}

QIcon ImageList::picture(const QString& key) const
{
    // A key added twice finds its first picture; matching is case-sensitive.
    const qsizetype i = m_keys.indexOf(key);
    if (i < 0)
        throw KinoruError(QStringLiteral("イメージリストに「%1」という絵がありません。").arg(key));
    return m_pictures.at(i);
}

} // namespace kinoru
