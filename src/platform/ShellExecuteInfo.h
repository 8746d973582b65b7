#pragma once
// Our form of the record that asks the shell to run a verb on a file (the
// ANSI variant: text fields are byte strings in the system code page, which on
// this platform is the lossless path conversion of NativePath.h).
// A caller fills a fresh, zeroed record and hands it to ShellLayer::ShellExecuteExA.
#include <QtGlobal>

namespace kinoru {

inline constexpr quint32 kShellExecuteInfoSize32 = 60;  // the record's size in its 32-bit layout
inline constexpr quint32 kSeeMaskInvokeIdList = 12;     // SEE_MASK_INVOKEIDLIST
inline constexpr qint32 kShowNormal = 1;                // a normal window that takes the focus

struct SHELLEXECUTEINFOA {
    quint32 cbSize = 0;
    quint32 fMask = 0;
    quintptr hwnd = 0;  // the owner window's native handle (QWidget::winId)
    const char* lpVerb = nullptr;
    const char* lpFile = nullptr;
    const char* lpParameters = nullptr;
    const char* lpDirectory = nullptr;
    qint32 nShow = 0;
    void* hInstApp = nullptr;
    void* lpIDList = nullptr;
    const char* lpClass = nullptr;
    void* hkeyClass = nullptr;
    quint32 dwHotKey = 0;
    void* hIcon = nullptr;
    void* hProcess = nullptr;
};

} // namespace kinoru
