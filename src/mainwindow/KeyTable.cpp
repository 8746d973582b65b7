#include "KeyTable.h"

#include <QString>

namespace kinoru {

namespace {

bool inScope(KeyScope scope, bool modified, KeyFocus focus)
{
    switch (scope) {
    case KeyScope::Anywhere: return true;
    case KeyScope::NotTyping: return !modified && focus != KeyFocus::TextEntry;
    case KeyScope::NotTypingOrSliding: return !modified && focus != KeyFocus::TextEntry && focus != KeyFocus::Slider;
    case KeyScope::InList: return !modified && focus == KeyFocus::List;
    }
    return false;
}

} // namespace

const KeyBinding* decideKey(int key, Qt::KeyboardModifiers modifiers, KeyFocus focus)
{
    const bool modified = (modifiers & ~Qt::KeypadModifier) != 0;
    for (const KeyBinding& binding : kKeyTable) {
        if (binding.key == key && inScope(binding.scope, modified, focus))
            return &binding;
    }
    return nullptr;
}

QString keyCommandName(const KeyBinding& binding)
{
    return operationName(binding.operation);
}

} // namespace kinoru
