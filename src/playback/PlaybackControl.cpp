/*
 * Forwards playback calls to the player and turns size choices into display sizes. The size
 * handlers share m_sizeBeforeFullScreen: toggleFullScreen() stores the size it leaves, and the
 * others reset it when they set a size, so a later double-click does not return to an outdated
 * one.
 */
#include "PlaybackControl.h"

#include "DisplaySizes.h"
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
    // Clears the marks first, so at most one entry is checked afterwards; an index out of range
    // leaves none checked and the player's size unchanged.
    for (int i = 1; i <= int(kDisplaySizes.size()); ++i)
        m_sizeMenu.setChecked(i, false);
    // The menu runs 50 %, 100 %, 200 %, full screen; the values run 100 %, 50 %, ...
    if (index < 1 || index > int(kDisplaySizes.size()))
        return;
    m_player.setDisplaySize(kDisplaySizes[index - 1].value);
    m_sizeMenu.setChecked(index, true);
}

void PlaybackControl::chooseSizeByText(const QString& entryText)
{
    m_sizeBeforeFullScreen = kSize100;
    for (const DisplaySizeEntry& entry : kDisplaySizes) {
        if (entryText == entry.caption) {
            m_player.setDisplaySize(entry.value);
            return;
        }
    }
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
        // For example, from 200 % the first double-click keeps 200 %; the second returns to it and
        // puts 100 % back as the kept size.
        m_player.setDisplaySize(std::exchange(m_sizeBeforeFullScreen, kSize100));
        return;
    }
    m_player.setDisplaySize(kSizeFullScreen);
    m_sizeBeforeFullScreen = size;
}

} // namespace kinoru
