/*
 * Maps indexes 1 to 4 to array slots 0 to 3; other indexes are ignored, and setChecked passes over
 * a slot still null.
 */
#include "SizeTypeActions.h"

#include <QAction>

namespace kinoru {

void SizeTypeActions::setAction(int index, QAction* action)
{
    if (index >= 1 && index <= 4)
        m_actions[index - 1] = action;
}

QAction* SizeTypeActions::action(int index) const
{
    return (index >= 1 && index <= 4) ? m_actions[index - 1] : nullptr;
}

void SizeTypeActions::setChecked(int index, bool checked)
{
    if (QAction* a = action(index))
        a->setChecked(checked);
}

} // namespace kinoru
