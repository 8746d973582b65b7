/*
 * The role is kept as a dynamic property on the widget, and an accessibility factory reads it back
 * when Qt asks for that widget's interface.
 */
#include "AccessibleRole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace kinoru {

namespace {

constexpr char kRoleProperty[] = "kinoruAccessibleRole";

QAccessibleInterface* markedWidget(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    // Null leaves an unmarked widget to Qt's other factories, so its usual description stays.
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    // Installing the same factory again leaves one copy.
    QAccessible::installFactory(&markedWidget);
    widget->setProperty(kRoleProperty, int(role));
}

} // namespace kinoru
