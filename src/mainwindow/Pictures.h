#pragma once
// The window's pictures, drawn by our own code: the toolbar pictures by their
// image-list keys, the 319 x 152 logo and the window icon.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QStringView>

namespace kinoru {

inline constexpr QSize kLogoSize(319, 152);

// A picture for the key at the given size; an unknown key gives a blank picture.
QPixmap toolbarPicture(QStringView key, QSize size);
// The product name and a one-line description in light lettering on a black,
// star-dotted background.
QPixmap logoPicture();
// 32 x 32 and 16 x 16, in a 16-colour palette.
QIcon windowIcon();

} // namespace kinoru
