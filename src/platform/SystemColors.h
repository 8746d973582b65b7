#pragma once
// System colours by their Windows index, mapped to roles of the desktop palette
// so that the window follows the user's colour scheme.
#include <QColor>
#include <QPalette>

namespace kinoru {

enum SystemColorIndex : int {
    kColorWindow = 5,        // window background
    kColorWindowFrame = 6,
    kColorMenuText = 7,
    kColorWindowText = 8,
    kColorActiveBorder = 10,
};

// Throws KinoruError for an index without a mapping.
QPalette::ColorRole systemColorRole(int index);
QColor systemColor(int index, const QPalette& palette);

} // namespace kinoru
