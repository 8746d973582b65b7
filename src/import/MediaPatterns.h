#pragma once
// The media file patterns: the open-file dialog's five choices and the pattern
// list shared by the dialog's first choice and the folder import (File1's pattern).
#include <QString>

namespace kinoru {

// 21 patterns; "*.m1v,*.mpa" is one of them, comma included, and "*.ram" is not among them.
inline const QString kMediaPatternList = QStringLiteral(
    "*.mpg;*.rm;*.avi;*.asf;*.wax;*.asx;*.mpeg;*.m1v,*.mpa;*.mpe;*.qt;*.aif;*.aifc;*.aiff;*.mov;*.au;*.snd;"
    "*.mp3;*.mp2;*.wma;*.mid;*.rmi");

// The filter text: five "description|patterns|" texts joined in this order.
inline const QString kOpenFileFilter = QStringLiteral("All Supported Movie Types|") + kMediaPatternList
    + QStringLiteral("|")
    + QStringLiteral("MPEG MOVIE(*.mpg)|*.mpg;*.mpeg|")
    + QStringLiteral("WindowsMedia(*.asf)|*.asf|")
    + QStringLiteral("Apple QuickTime(*.qt,*.mov)|*.qt;*.mov|")
    + QStringLiteral("Real Audio(*.rm,*.ram)|*.rm;*.ram|");

// What a drop onto the window takes besides, files and the files of dropped
// folders alike: the types the engine plays that the list above predates. The
// open-file dialog and the folder import keep the list above as it is.
inline const QString kDropExtraPatterns = QStringLiteral(
    "*.mp4;*.m4v;*.mkv;*.webm;*.ogv;*.flac;*.ogg;*.oga;*.opus;*.m4a;*.aac;*.wav");
inline const QString kDropPatternList = kMediaPatternList + QStringLiteral(";") + kDropExtraPatterns;

inline const QString kFolderPickerTitle = QStringLiteral("フォルダを選択してください");

} // namespace kinoru
