#include "PlaybackPreload.h"

#include "MpvApi.h"
#include "common/KinoruError.h"

#include <QOpenGLContext>
#include <pthread.h>

namespace kinoru {

namespace {

void load()
{
    try {
        mpvApi();
    } catch (const KinoruError&) {
        // The first file loads again and shows the reason where the picture would be.
    }
    // A first context loads the driver and sets it up for the display; Qt
    // allows a context to be made on a thread other than the GUI thread. It
    // is never made current here. Without OpenGL it is simply not valid.
    QOpenGLContext context;
    context.create();
}

} // namespace

PlaybackPreload::~PlaybackPreload()
{
    if (m_loader.joinable())
        m_loader.join();
}

void PlaybackPreload::start()
{
    if (m_loader.joinable())
        return;
    m_loader = std::thread([] {
        pthread_setname_np(pthread_self(), "kinoru-preload");
        load();
    });
}

} // namespace kinoru
