#pragma once
// Every command of the main window as data: the menu tree, the two toolbars,
// the size drop-down and the image lists' keys. The window is built from these
// tables, and routing by caption reads the same tables.
#include "playback/DisplaySizes.h"

#include <QString>
#include <QStringView>
#include <array>
#include <span>

namespace kinoru {

enum class Operation {
    None,
    AddMediaFile,
    AddMediaFolder,
    ListRemove,
    ListClear,
    Quit,
    SizeType,  // the size_type group; the entry carries its index
    ShowFileProperties,
    OpenVolumeControl,
    ShowAbout,
    MediaPlay,
    MediaStop,
    MediaClose,
    PlayNext,
    PlayPrev,
    // The player's own commands, for the keys and the desktop's media controls.
    TogglePause,  // pauses a playing file, plays any other
    Pause,        // pauses a playing file; nothing otherwise
    SeekBy,       // seconds on (back when negative) from where the file stands
    SeekTo,       // to seconds from the start
    PlaySelected, // the selected line played as a double-click plays it
    ToggleFullScreen, // the picture's double-click: full screen, or back from it
    // The picture menu's choices, for their keys.
    NextAudioTrack,    // the next audio track round the file's list
    NextSubtitleTrack, // the next subtitle track, through "off"
    SlowerSpeed,       // the next offered speed down
    FasterSpeed,       // the next offered speed up
    NormalSpeed,       // back to the normal speed
};

// A toolbar button's style, by the toolbar's own style values.
enum class ButtonStyle : int {
    PushButton = 0,
    Placeholder = 4,
    DropDown = 5,
};

struct ToolbarButton {
    QStringView caption;     // the routing key; empty for a placeholder
    QStringView pictureKey;  // key in the toolbar's image list; empty for a placeholder
    ButtonStyle style;
    Operation operation;
};

enum class MenuKind { Menu, Entry, Separator };

// One row of the menu tree; depth 0 is a menu of the menu bar, deeper rows
// belong to the nearest row above with a smaller depth.
struct MenuItem {
    int depth;
    QStringView name;
    QStringView caption;   // "&" marks the access key
    QStringView shortcut;  // portable key sequence text, empty for none
    MenuKind kind;
    Operation operation;
    int index = 0;         // the size_type index, 1 to 4
    bool checked = false;  // check mark at start
};

inline constexpr std::array<QStringView, 4> kImageList1Keys{u"open", u"many", u"del", u"del2"};
inline constexpr std::array<QStringView, 8> kImageList2Keys{
    u"play", u"propa", u"dis", u"vol", u"close", u"stop", u"back", u"next"};

// A gap the toolbar keeps between groups of buttons: no caption, no picture.
inline constexpr ToolbarButton kToolbarPlaceholder{u"", u"", ButtonStyle::Placeholder, Operation::None};

inline constexpr std::array<ToolbarButton, 6> kToolbar1Buttons{{
    kToolbarPlaceholder,
    {u"ファイルを追加する", u"open", ButtonStyle::PushButton, Operation::AddMediaFile},
    {u"フォルダごと追加する", u"many", ButtonStyle::PushButton, Operation::AddMediaFolder},
    {u"削除する", u"del", ButtonStyle::PushButton, Operation::ListRemove},
    {u"すべて削除する", u"del2", ButtonStyle::PushButton, Operation::ListClear},
    kToolbarPlaceholder,
}};

inline constexpr std::array<ToolbarButton, 10> kToolbar2Buttons{{
    kToolbarPlaceholder,
    {u"前のファイル", u"back", ButtonStyle::PushButton, Operation::PlayPrev},
    {u"再生", u"play", ButtonStyle::PushButton, Operation::MediaPlay},
    {u"停止", u"stop", ButtonStyle::PushButton, Operation::MediaStop},
    {u"閉じる", u"close", ButtonStyle::PushButton, Operation::MediaClose},
    {u"次のファイル", u"next", ButtonStyle::PushButton, Operation::PlayNext},
    kToolbarPlaceholder,
    // The button itself does nothing; its drop-down entries set the display size.
    {u"表示サイズ", u"dis", ButtonStyle::DropDown, Operation::None},
    {u"ボリューム", u"vol", ButtonStyle::PushButton, Operation::OpenVolumeControl},
    {u"プロパティ", u"propa", ButtonStyle::PushButton, Operation::ShowFileProperties},
}};

inline constexpr std::array<MenuItem, 24> kMenuTree{{
    {0, u"File", u"ファイル(&F)", u"", MenuKind::Menu, Operation::None},
    {1, u"add", u"ファイルを追加", u"Ctrl+F", MenuKind::Entry, Operation::AddMediaFile},
    {1, u"folder", u"フォルダごと追加", u"Ctrl+G", MenuKind::Entry, Operation::AddMediaFolder},
    {1, u"rem_one", u"ファイルを削除", u"Ctrl+R", MenuKind::Entry, Operation::ListRemove},
    {1, u"rem_all", u"すべて削除", u"Ctrl+S", MenuKind::Entry, Operation::ListClear},
    {1, u"bar", u"-", u"", MenuKind::Separator, Operation::None},
    {1, u"exit", u"Kinoruを終了", u"Ctrl+Q", MenuKind::Entry, Operation::Quit},
    {0, u"Visi", u"表示(&V)", u"", MenuKind::Menu, Operation::None},
    {1, u"size", u"サイズ", u"", MenuKind::Menu, Operation::None},
    {2, u"size_type", kDisplaySizeCaptions[0], u"", MenuKind::Entry, Operation::SizeType, 1},
    {2, u"size_type", kDisplaySizeCaptions[1], u"", MenuKind::Entry, Operation::SizeType, 2, true},
    {2, u"size_type", kDisplaySizeCaptions[2], u"", MenuKind::Entry, Operation::SizeType, 3},
    {2, u"size_type", kDisplaySizeCaptions[3], u"", MenuKind::Entry, Operation::SizeType, 4},
    {1, u"propaty", u"プロパティ", u"Ctrl+U", MenuKind::Entry, Operation::ShowFileProperties},
    {1, u"volume", u"ボリュームコントロール", u"Ctrl+V", MenuKind::Entry, Operation::OpenVolumeControl},
    {0, u"countrol", u"コントロール(&P)", u"", MenuKind::Menu, Operation::None},
    {1, u"play", u"再生", u"Ctrl+P", MenuKind::Entry, Operation::MediaPlay},
    {1, u"stop", u"停止", u"Ctrl+T", MenuKind::Entry, Operation::MediaStop},
    {1, u"close", u"閉じる", u"Ctrl+C", MenuKind::Entry, Operation::MediaClose},
    {1, u"next", u"次のファイル", u"Ctrl+N", MenuKind::Entry, Operation::PlayNext},
    {1, u"back", u"前のファイル", u"Ctrl+B", MenuKind::Entry, Operation::PlayPrev},
    {0, u"Good", u"お気に入り(&A)", u"", MenuKind::Menu, Operation::None},
    {0, u"Help", u"ヘルプ(&H)", u"", MenuKind::Menu, Operation::None},
    {1, u"about", u"バージョン情報", u"Ctrl+A", MenuKind::Entry, Operation::ShowAbout},
}};

// The operation of the first button whose caption equals the given text
// exactly; None when no button has that caption.
Operation routeByCaption(std::span<const ToolbarButton> buttons, QStringView caption);

// The words a failure of the operation is reported under: the caption of the
// menu entry that runs it, or the command's own name where no entry does.
QString operationName(Operation operation);

} // namespace kinoru
