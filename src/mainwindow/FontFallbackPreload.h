#pragma once
// The fallback fonts of a text looked up on a thread of its own while the
// window is built. Qt keeps the list of fallback fonts for a family and a
// script for the whole program, and making one asks fontconfig to sort every
// installed font: the banner's Latin, kana and kanji take six lists, a fifth
// of the instructions before the window maps. Laid out here first, the
// window's own layout finds the lists made, while the menus are still built.
#include <QFont>
#include <QString>
#include <thread>

namespace kinoru {

class FontFallbackPreload {
public:
    // Starts laying out text in font; call it once the application exists.
    FontFallbackPreload(const QString& text, const QFont& font);
    // Waits for the layout, if it still runs.
    ~FontFallbackPreload();

    FontFallbackPreload(const FontFallbackPreload&) = delete;
    FontFallbackPreload& operator=(const FontFallbackPreload&) = delete;

private:
    std::thread m_thread;
};

} // namespace kinoru
