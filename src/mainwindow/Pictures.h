#pragma once
// The window's pictures, drawn by our own code: the toolbar pictures by their
// image-list keys, the 319 x 152 logo and the window icon.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QStringView>
#include <array>

class QPainter;

namespace kinoru {

inline constexpr QSize kLogoSize(319, 152);

// Each picture is drawn for a screen's device pixel ratio: `size` stays its
// size on the screen, and the pixmap holds `ratio` device pixels to each of
// its pixels, drawn at that resolution rather than scaled up.

// A picture for the key at the given size; an unknown key gives a blank picture.
QPixmap toolbarPicture(QStringView key, QSize size, qreal ratio = 1.0);
// The same picture as an icon, drawn for each size and ratio it is shown at and
// painted on whole device pixels.
QIcon toolbarIcon(QStringView key);
// The product name and a one-line description in light lettering on a black,
// star-dotted background, kLogoSize on the screen.
QPixmap logoPicture(qreal ratio = 1.0);
// The window icon's sides: 16 and 32 for the window's frame and task bar, the
// larger ones for the desktop's launchers and switchers.
inline constexpr std::array<int, 6> kWindowIconSizes{16, 32, 48, 64, 128, 256};

// The window icon, in a 16-colour palette, drawn into the square from (0, 0)
// with the given side; the build draws the installed icons with it too.
void drawWindowIcon(QPainter& p, qreal side);
QPixmap windowIconPicture(int side);
// Every size of kWindowIconSizes, and each of them drawn for `ratio` too.
QIcon windowIcon(qreal ratio = 1.0);

} // namespace kinoru
