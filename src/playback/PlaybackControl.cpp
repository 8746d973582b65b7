#include "PlaybackControl.h"

#include "PlayerComponent.h"
#include "SizeTypeMenu.h"

#include <utility>

namespace kinoru {

PlaybackControl::PlaybackControl(PlayerComponent& player, SizeTypeMenu& sizeMenu)
    : m_player(player), m_sizeMenu(sizeMenu)
{
}

void PlaybackControl::MediaOpen(const QString& path) { m_player.setFileName(path); }
void PlaybackControl::MediaPlay() { m_player.play(); }
void PlaybackControl::MediaStop() { m_player.stop(); }
void PlaybackControl::MediaClose() { m_player.close(); }
void PlaybackControl::MediaCue(const QString& path) { m_player.cueNext(path); }

void PlaybackControl::chooseSize(int index)
{
    m_sizeBeforeFullScreen = kSize100;  // what a double-click kept is over
    for (int i = 1; i <= 4; ++i)
        m_sizeMenu.setChecked(i, false);
    // The menu runs 50 %, 100 %, 200 %, full screen; the values run 100 %, 50 %, ...
    switch (index) {
    case 1: m_player.setDisplaySize(kSize50); break;
    case 2: m_player.setDisplaySize(kSize100); break;
    case 3: m_player.setDisplaySize(kSize200); break;
    case 4: m_player.setDisplaySize(kSizeFullScreen); break;
    default: return;
    }
    m_sizeMenu.setChecked(index, true);
}

void PlaybackControl::chooseSizeByText(const QString& entryText)
{
    m_sizeBeforeFullScreen = kSize100;
    if (entryText == QStringLiteral("50%"))
        m_player.setDisplaySize(kSize50);
    else if (entryText == QStringLiteral("100%"))
        m_player.setDisplaySize(kSize100);
    else if (entryText == QStringLiteral("200%"))
        m_player.setDisplaySize(kSize200);
    else if (entryText == QStringLiteral("フルスクリーン"))
        m_player.setDisplaySize(kSizeFullScreen);
}

bool PlaybackControl::leaveFullScreenOnEscape()
{
    if (m_player.displaySize() != kSizeFullScreen)
        return false;
    m_player.setDisplaySize(kSize100);
    m_sizeBeforeFullScreen = kSize100;
    return true;
}

void PlaybackControl::toggleFullScreen()
{
    const qint32 size = m_player.displaySize();
    if (size == kSizeFullScreen) {
        m_player.setDisplaySize(std::exchange(m_sizeBeforeFullScreen, kSize100));
        return;
    }
    m_player.setDisplaySize(kSizeFullScreen);
    m_sizeBeforeFullScreen = size;
}

} // namespace kinoru
