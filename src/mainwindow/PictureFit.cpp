/*
 * Computes a bounded window size from the picture area's shortfall or excess.
 */
#include "PictureFit.h"

#include <algorithm>

namespace kinoru {

QSize windowSizeForPictureArea(QSize window, QSize area, QSize wanted, QSize largest)
{
    const QSize grown = window + (wanted - area);
    // The inner max keeps clamp's bounds ordered if largest is empty.
    return QSize(std::clamp(grown.width(), 1, std::max(1, largest.width())),
                 std::clamp(grown.height(), 1, std::max(1, largest.height())));
}

} // namespace kinoru
