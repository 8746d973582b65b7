#include "Navigation.h"

#include "ListView.h"
#include "PlaylistStore.h"
#include "playback/PlaybackControl.h"
#include "playback/PlayerComponent.h"

namespace kinoru {

Navigation::Navigation(PlaylistStore& store, const ListView& list, PlaybackControl& playback,
                       const PlayerComponent& player, CaptionSetter setCaption)
    : m_store(store), m_list(list), m_playback(playback), m_player(player),
      m_setCaption(std::move(setCaption))
{
}

// Tells the player the next path when a move is over, whether it went through
// or a step of it failed (the position may have moved all the same).
class Navigation::CueAfterMove {
public:
    explicit CueAfterMove(Navigation& navigation) : m_navigation(navigation) {}
    ~CueAfterMove() { m_navigation.cueNext(); }
    CueAfterMove(const CueAfterMove&) = delete;
    CueAfterMove& operator=(const CueAfterMove&) = delete;

private:
    Navigation& m_navigation;
};

qint32 Navigation::nextSlot() const
{
    const qint32 t = m_store.lngNowIndex + 1;
    // The empty slot behind the last entry leads back to the first.
    if (t > kPlaylistCapacity || m_store.strFiles[t].isEmpty())
        return 1;
    return t;
}

void Navigation::cueNext()
{
    m_playback.MediaCue(m_store.lngFileCount - 1 < 0 ? QString() : m_store.strFiles[nextSlot()]);
}

void Navigation::PlayNext()
{
    if (m_store.lngFileCount - 1 < 0)
        return;
    const qint32 t = nextSlot();
    const CueAfterMove cue(*this);
    m_store.lngNowIndex = t;
    m_playback.MediaOpen(m_store.strFiles[t]);
    m_playback.MediaPlay();
}

void Navigation::PlayPrev()
{
    if (m_store.lngFileCount - 2 < 0)
        return;
    if (m_store.lngNowIndex == 0)
        return;
    qint32 t = m_store.lngNowIndex - 1;
    // Slot 0 is always empty, so going back from entry 1 leads to the last entry.
    if (m_store.strFiles[t].isEmpty())
        t = m_store.lngFileCount;
    const CueAfterMove cue(*this);
    m_store.lngNowIndex = t;
    m_playback.MediaOpen(m_store.strFiles[t]);
    m_playback.MediaPlay();
}

void Navigation::playSelected()
{
    // The player's text is read before the new file is given.
    const QString playerText = m_player.text();
    m_setCaption(playerText + kDoubleClickCaption);
    const qint32 p = m_list.ListIndex() + 1;
    const CueAfterMove cue(*this);
    m_playback.MediaOpen(m_store.strFiles[p]);
    m_store.lngNowIndex = p;
}

void Navigation::advanceAtEnd(qint32 /*result*/)
{
    PlayNext();
}

} // namespace kinoru
