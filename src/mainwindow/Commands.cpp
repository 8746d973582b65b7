/*
 * Finds a toolbar button's operation by searching its table from front to back.
 */
#include "Commands.h"

namespace kinoru {

Operation routeByCaption(std::span<const ToolbarButton> buttons, QStringView caption)
{
    for (const ToolbarButton& button : buttons) {
        if (button.caption == caption)
            return button.operation;
    }
    return Operation::None;
}

} // namespace kinoru
