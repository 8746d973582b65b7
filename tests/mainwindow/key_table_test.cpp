// The key table: which key runs which operation where the focus is. The play
// key toggles the pause (X11's XF86AudioPlay is Qt's Key_MediaPlay), the banner
// keeps the keys it is typed with, a slider keeps its arrows.
#include "mainwindow/KeyTable.h"

#include <gtest/gtest.h>

namespace kinoru {
namespace {

// Two tests check the key table from opposite sides. The first feeds hand-written rows of key,
// modifiers and focus to decideKey and compares the binding it returns with the row. The second
// walks kKeyTable itself and asks keyCommandName for a text for each binding. A binding added to
// the table is therefore covered by the second test at once, but by the first only when a row is
// written for it.
struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    KeyFocus focus;
    Operation operation;  // None: the key goes on to the control with the focus
    // Left out in the rows that do not seek, so a binding found for them must carry 0. The SeekBy
    // rows give the signed step: negative for Left, positive for Right.
    double seconds = 0;
};

TEST(KeyTable, DecidesEachKeyWhereTheFocusIs)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The rows come in contrasts, the same key with another focus or modifier, because either can
    // change the answer. Right seeks from the list but not on a slider, and still seeks with
    // KeypadModifier; Shift stops Space but not the # key; Ctrl stops Left but not the stop key.
    const KeyCase cases[] = {
        {"play key toggles", Qt::Key_MediaPlay, none, KeyFocus::Elsewhere, Operation::TogglePause},
        {"play key in the banner", Qt::Key_MediaPlay, none, KeyFocus::TextEntry, Operation::TogglePause},
        {"play/pause key", Qt::Key_MediaTogglePlayPause, none, KeyFocus::List, Operation::TogglePause},
        {"pause key", Qt::Key_MediaPause, none, KeyFocus::Elsewhere, Operation::Pause},
        {"stop key with Ctrl", Qt::Key_MediaStop, Qt::ControlModifier, KeyFocus::Elsewhere, Operation::MediaStop},
        {"next key", Qt::Key_MediaNext, none, KeyFocus::Slider, Operation::PlayNext},
        {"previous key", Qt::Key_MediaPrevious, none, KeyFocus::Elsewhere, Operation::PlayPrev},
        {"Space", Qt::Key_Space, none, KeyFocus::List, Operation::TogglePause},
        {"Space on a slider", Qt::Key_Space, none, KeyFocus::Slider, Operation::TogglePause},
        {"Space typed in the banner", Qt::Key_Space, none, KeyFocus::TextEntry, Operation::None},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, KeyFocus::Elsewhere, Operation::None},
        {"Left", Qt::Key_Left, none, KeyFocus::Elsewhere, Operation::SeekBy, -kSeekStepSeconds},
        {"Right in the list", Qt::Key_Right, none, KeyFocus::List, Operation::SeekBy, kSeekStepSeconds},
        {"keypad Right", Qt::Key_Right, Qt::KeypadModifier, KeyFocus::Elsewhere, Operation::SeekBy, kSeekStepSeconds},
        {"Right on a slider is its step", Qt::Key_Right, none, KeyFocus::Slider, Operation::None},
        {"Left in the banner", Qt::Key_Left, none, KeyFocus::TextEntry, Operation::None},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, KeyFocus::Elsewhere, Operation::None},
        {"Delete in the list", Qt::Key_Delete, none, KeyFocus::List, Operation::ListRemove},
        {"Delete in the banner", Qt::Key_Delete, none, KeyFocus::TextEntry, Operation::None},
        {"Delete elsewhere", Qt::Key_Delete, none, KeyFocus::Elsewhere, Operation::None},
        {"Shift+Delete in the list", Qt::Key_Delete, Qt::ShiftModifier, KeyFocus::List, Operation::None},
        {"Return in the list", Qt::Key_Return, none, KeyFocus::List, Operation::PlaySelected},
        {"keypad Enter in the list", Qt::Key_Enter, Qt::KeypadModifier, KeyFocus::List, Operation::PlaySelected},
        {"Return elsewhere", Qt::Key_Return, none, KeyFocus::Elsewhere, Operation::None},
        {"Escape is the KeyDown handler's", Qt::Key_Escape, none, KeyFocus::Elsewhere, Operation::None},
        {"Up is the list's own", Qt::Key_Up, none, KeyFocus::List, Operation::None},
        {"# with Shift", Qt::Key_NumberSign, Qt::ShiftModifier, KeyFocus::Elsewhere, Operation::NextAudioTrack},
        {"A in the list", Qt::Key_A, none, KeyFocus::List, Operation::NextAudioTrack},
        {"A typed in the banner", Qt::Key_A, none, KeyFocus::TextEntry, Operation::None},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, KeyFocus::Elsewhere, Operation::None},
        {"J", Qt::Key_J, none, KeyFocus::Elsewhere, Operation::NextSubtitleTrack},
        {"V on a slider", Qt::Key_V, none, KeyFocus::Slider, Operation::NextSubtitleTrack},
        {"Alt+V", Qt::Key_V, Qt::AltModifier, KeyFocus::Elsewhere, Operation::None},
        {"[", Qt::Key_BracketLeft, none, KeyFocus::Elsewhere, Operation::SlowerSpeed},
        {"]", Qt::Key_BracketRight, none, KeyFocus::List, Operation::FasterSpeed},
        {"Backspace", Qt::Key_Backspace, none, KeyFocus::Elsewhere, Operation::NormalSpeed},
        {"Backspace in the banner", Qt::Key_Backspace, none, KeyFocus::TextEntry, Operation::None},
    };
    for (const KeyCase& c : cases) {
        const KeyBinding* binding = decideKey(c.key, c.modifiers, c.focus);
        // decideKey returns null when no binding applies, which counts as None here: Ctrl+Left
        // gives null and matches its row. A mismatch is reported with the row's name, and the loop
        // goes on to the remaining rows.
        EXPECT_EQ(binding ? binding->operation : Operation::None, c.operation) << c.what;
        // Without a binding there are no seconds to read. The comparison can be exact, since a
        // seeking row uses kSeekStepSeconds itself, for Left with its sign turned.
        if (binding)
            EXPECT_EQ(binding->seconds, c.seconds) << c.what;
    }
}

TEST(KeyTable, EveryOperationOfAKeyHasWordsForItsFailure)
{
    // The failure message prints the key, as a binding has no row name here to tell which one
    // lacks its text.
    for (const KeyBinding& binding : kKeyTable)
        EXPECT_FALSE(keyCommandName(binding).isEmpty()) << binding.key;
}

} // namespace
} // namespace kinoru
