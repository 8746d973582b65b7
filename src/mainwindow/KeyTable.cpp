/*
 * Finds the kKeyTable row whose key and scope fit a key press, and names that row's operation for
 * failure reports.
 */
#include "KeyTable.h"

#include <QString>

namespace kinoru {

namespace {

bool inScope(KeyScope scope, Qt::KeyboardModifiers modifiers, KeyFocus focus)
{
    // Keypad Enter carries KeypadModifier; unmasked, it would count as modified and InList would
    // refuse it.
    const bool modified = (modifiers & ~Qt::KeypadModifier) != 0;
    switch (scope) {
    case KeyScope::Anywhere: return true;
    case KeyScope::NotTyping: return !modified && focus != KeyFocus::TextEntry;
    case KeyScope::NotTypingOrSliding: return !modified && focus != KeyFocus::TextEntry && focus != KeyFocus::Slider;
    case KeyScope::InList: return !modified && focus == KeyFocus::List;
    case KeyScope::NotTypingShiftAllowed:
        return (modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == 0 && focus != KeyFocus::TextEntry;
    }
    return false;
}

} // namespace

const KeyBinding* decideKey(int key, Qt::KeyboardModifiers modifiers, KeyFocus focus)
{
    // The first fitting row wins, so order matters if a key is listed twice. The result points
    // into the static table and is not the caller's to delete.
    for (const KeyBinding& binding : kKeyTable) {
        if (binding.key == key && inScope(binding.scope, modifiers, focus))
            return &binding;
    }
    return nullptr;
}

QString keyCommandName(const KeyBinding& binding)
{
    return operationName(binding.operation);
}

} // namespace kinoru
