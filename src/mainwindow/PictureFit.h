#pragma once
// The window's size for a picture shown at its chosen size: every pixel the
// player's picture area lacks or has over is added to or taken from the
// window's, as the layout pass gives the player all the window's growth.
#include <QSize>

namespace kinoru {

// window: the window's size now; area: the picture area's size now; wanted:
// the area the picture needs; largest: the most the window may take (the
// screen's free area less the frame). Never smaller than 1 x 1.
QSize windowSizeForPictureArea(QSize window, QSize area, QSize wanted, QSize largest);

} // namespace kinoru
