#include "FontFallbackPreload.h"

#include <QTextLayout>

namespace kinoru {

FontFallbackPreload::FontFallbackPreload(const QString& text, const QFont& font)
{
    // The thread makes a font of its own from the description: a copy would
    // share its font data, and the engines cached in it, with this thread's.
    m_thread = std::thread([text, description = font.toString()] {
        QFont own;
        own.fromString(description);
        QTextLayout layout(text, own);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    });
}

FontFallbackPreload::~FontFallbackPreload()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace kinoru
