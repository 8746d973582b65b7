#pragma once
// The one table that decides what a key does in the main window beyond the
// window's KeyDown handler (which sees every key first and keeps the Escape
// rule) and the menu shortcuts (which the menu tree names): a player's keys,
// the keyboard's media keys and the list's own keys. A row names where the
// focus must be and the operation the key runs; a key no row takes goes on to
// the control with the focus.
#include "Commands.h"

#include <QStringView>
#include <Qt>

namespace kinoru {

// Where the focus is, as the table tells controls apart.
enum class KeyFocus {
    Elsewhere,  // the picture, the toolbars, the window itself, no focus
    List,       // the playlist
    TextEntry,  // the banner: Space and the arrows are typed there
    Slider,     // the position bar or the volume: the arrows are its steps
};

// Which focus a row asks for.
enum class KeyScope {
    Anywhere,        // whatever has the focus, with any modifiers (the media keys)
    NotTyping,       // unmodified, anywhere but the banner
    NotTypingOrSliding,  // unmodified, neither in the banner nor on a slider
    InList,          // unmodified, in the playlist
    NotTypingShiftAllowed,  // neither Ctrl nor Alt, anywhere but the banner (# needs Shift)
};

struct KeyBinding {
    int key;  // a Qt::Key
    KeyScope scope;
    Operation operation;
    double seconds = 0;  // SeekBy's step
};

inline constexpr double kSeekStepSeconds = 5.0;

inline constexpr KeyBinding kKeyTable[] = {
    // The media keys. The play key toggles the pause, as in every other player:
    // X11 keyboards send XF86AudioPlay (Qt's Key_MediaPlay) for the play/pause key.
    {Qt::Key_MediaTogglePlayPause, KeyScope::Anywhere, Operation::TogglePause},
    {Qt::Key_MediaPlay, KeyScope::Anywhere, Operation::TogglePause},
    {Qt::Key_MediaPause, KeyScope::Anywhere, Operation::Pause},
    {Qt::Key_MediaStop, KeyScope::Anywhere, Operation::MediaStop},
    {Qt::Key_MediaNext, KeyScope::Anywhere, Operation::PlayNext},
    {Qt::Key_MediaPrevious, KeyScope::Anywhere, Operation::PlayPrev},
    // A player's keys.
    {Qt::Key_Space, KeyScope::NotTyping, Operation::TogglePause},
    {Qt::Key_Left, KeyScope::NotTypingOrSliding, Operation::SeekBy, -kSeekStepSeconds},
    {Qt::Key_Right, KeyScope::NotTypingOrSliding, Operation::SeekBy, kSeekStepSeconds},
    // The picture menu's choices: no menu shortcut goes without Ctrl or Alt.
    {Qt::Key_NumberSign, KeyScope::NotTypingShiftAllowed, Operation::NextAudioTrack},
    {Qt::Key_A, KeyScope::NotTypingShiftAllowed, Operation::NextAudioTrack},
    {Qt::Key_J, KeyScope::NotTypingShiftAllowed, Operation::NextSubtitleTrack},
    {Qt::Key_V, KeyScope::NotTypingShiftAllowed, Operation::NextSubtitleTrack},
    {Qt::Key_BracketLeft, KeyScope::NotTypingShiftAllowed, Operation::SlowerSpeed},
    {Qt::Key_BracketRight, KeyScope::NotTypingShiftAllowed, Operation::FasterSpeed},
    {Qt::Key_Backspace, KeyScope::NotTypingShiftAllowed, Operation::NormalSpeed},
    // The list's own keys.
    {Qt::Key_Delete, KeyScope::InList, Operation::ListRemove},
    {Qt::Key_Return, KeyScope::InList, Operation::PlaySelected},
    {Qt::Key_Enter, KeyScope::InList, Operation::PlaySelected},
};

// The row that takes this key where the focus is; null when none does.
// Modifiers other than the keypad's count as modified.
const KeyBinding* decideKey(int key, Qt::KeyboardModifiers modifiers, KeyFocus focus);

// The words a failure of a key's operation is reported under.
QString keyCommandName(const KeyBinding& binding);

} // namespace kinoru
