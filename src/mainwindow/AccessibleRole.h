#pragma once
// Roles for screen readers where Qt's own guess says too little: a widget marked
// here is described with the role given (the player as a moving picture, a gap
// in a toolbar as a separator) instead of as a bare client area.
#include <QAccessible>

class QWidget;

namespace kinoru {

// Marks the widget; call before anything asks for its accessible interface.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace kinoru
