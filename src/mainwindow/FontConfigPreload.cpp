#include "FontConfigPreload.h"

#include <clocale>
#include <fontconfig/fontconfig.h>

namespace kinoru {

FontConfigPreload::FontConfigPreload()
{
    // The locale the application takes at its start, taken first: the reader
    // parses numbers by the locale, which must not change under it.
    std::setlocale(LC_ALL, "");
    m_thread = std::thread([] { FcInit(); });
}

FontConfigPreload::~FontConfigPreload()
{
    wait();
}

void FontConfigPreload::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace kinoru
