#pragma once
// What the player's small drawn buttons (mute, play/pause) share: their side,
// their ink, and the backdrop drawn under each symbol (a light fill under the
// pointer or while pressed, a ring with the focus).
#include <QColor>

class QAbstractButton;
class QPainter;

namespace kinoru {

inline constexpr int kControlButtonSide = 24;
inline const QColor kControlButtonInk(225, 230, 240);

// Draws the button's backdrop, then leaves the painter drawing in a 16 x 16
// unit box centred on the button, for its symbol.
void paintControlButtonBackdrop(QPainter& p, const QAbstractButton& button);

} // namespace kinoru
