#include "PlaybackPreload.h"

#include "MpvApi.h"
#include "common/KinoruError.h"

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
