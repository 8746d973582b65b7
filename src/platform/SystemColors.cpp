/*
 * Turns a colour index into a palette role and reads that role's colour; an index without a role
 * throws before the palette is touched.
 */
#include "SystemColors.h"

#include "common/KinoruError.h"

namespace kinoru {

QPalette::ColorRole systemColorRole(int index)
{
    switch (index) {
    case kColorWindow: return QPalette::Base;
    case kColorWindowFrame: return QPalette::Shadow;
    case kColorMenuText: return QPalette::WindowText;
    case kColorWindowText: return QPalette::Text;
    case kColorActiveBorder: return QPalette::Window;
    default: break;
    }
    throw KinoruError(QStringLiteral("システムカラー %1 には対応する色がありません。").arg(index));
}

QColor systemColor(int index, const QPalette& palette)
{
    // Active is fixed, so losing the focus does not change the colour.
    return palette.color(QPalette::Active, systemColorRole(index));
}

} // namespace kinoru
