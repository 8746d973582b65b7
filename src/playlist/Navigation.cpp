#include "Navigation.h"

#include "ListView.h"
#include "PlaylistStore.h"
#include "common/KinoruError.h"
#include "playback/PlaybackControl.h"
#include "playback/PlayerComponent.h"

#include <algorithm>

namespace kinoru {

Navigation::Navigation(PlaylistStore& store, const ListView& list, PlaybackControl& playback,
                       const PlayerComponent& player, CaptionSetter setCaption)
    : m_store(store), m_list(list), m_playback(playback), m_player(player),
      m_setCaption(std::move(setCaption))
{
}

// Tells of a move when it is over, whether it went through or a step of it
// failed (the position may have moved all the same), and tells the player
// what PlayNext would give from the new position.
class Navigation::AfterMove {
public:
    explicit AfterMove(Navigation& navigation) : m_navigation(navigation) {}
    ~AfterMove()
    {
        m_navigation.cueNext();
        if (m_navigation.m_moved)
            m_navigation.m_moved();
    }
    AfterMove(const AfterMove&) = delete;
    AfterMove& operator=(const AfterMove&) = delete;

private:
    Navigation& m_navigation;
};

qint32 Navigation::nextSlot() const
{
    if (m_store.lngFileCount - 1 < 0)
        return 0;
    const qint32 t = m_store.lngNowIndex + 1;
    // The empty slot behind the last entry leads back to the first.
    if (t > kPlaylistCapacity || m_store.strFiles[t].isEmpty())
        return 1;
    return t;
}

qint32 Navigation::previousSlot() const
{
    if (m_store.lngFileCount - 2 < 0 || m_store.lngNowIndex == 0)
        return 0;
    const qint32 t = m_store.lngNowIndex - 1;
    // Slot 0 is always empty, so going back from entry 1 leads to the last entry.
    return m_store.strFiles[t].isEmpty() ? m_store.lngFileCount : t;
}

void Navigation::cueNext()
{
    const qint32 t = nextSlot();
    m_playback.MediaCue(t == 0 ? QString() : m_store.strFiles[t]);
}

void Navigation::PlayNext()
{
    userMoved();
    moveNext();
}

void Navigation::moveNext()
{
    const qint32 t = nextSlot();
    if (t == 0)
        return;
    const AfterMove moved(*this);
    m_store.lngNowIndex = t;
    m_playback.MediaOpen(m_store.strFiles[t]);
    m_playback.MediaPlay();
}

void Navigation::PlayPrev()
{
    const qint32 t = previousSlot();
    if (t == 0)
        return;
    userMoved();
    const AfterMove moved(*this);
    m_store.lngNowIndex = t;
    m_playback.MediaOpen(m_store.strFiles[t]);
    m_playback.MediaPlay();
}

void Navigation::playSelected()
{
    userMoved();
    // The player's text is read before the new file is given.
    const QString playerText = m_player.text();
    m_setCaption(playerText + kDoubleClickCaption);
    const qint32 p = m_list.ListIndex() + 1;
    const AfterMove moved(*this);
    m_playback.MediaOpen(m_store.strFiles[p]);
    m_store.lngNowIndex = p;
}

void Navigation::advanceAtEnd(qint32 /*result*/)
{
    // A file has played: a new pass through the list begins, and a skip still
    // pending for a failure before it would cut off the file the advance gives.
    m_failedThisPass.clear();
    m_skipDue = false;
    advance();
}

void Navigation::skipFailed()
{
    if (!m_skipDue)
        return;
    m_skipDue = false;
    advance();
}

void Navigation::advance()
{
    m_byAdvance = true;
    try {
        moveNext();
    } catch (const KinoruError&) {
        // The player shows the message of a file it refuses; the advance treats
        // it as any other failure instead of stopping on a message box.
        currentFailed();
    }
}

void Navigation::userMoved()
{
    m_byAdvance = false;
    m_skipDue = false;
    m_failedThisPass.clear();
}

void Navigation::currentFailed()
{
    if (!m_byAdvance || m_store.lngFileCount < 1)
        return;
    const qint32 slot = m_store.lngNowIndex;
    m_failedThisPass.push_back({slot, m_store.strFiles[slot]});
    // The advance runs through the list in a fixed order: once the entry it
    // would give next has failed in this pass, so has every entry it reaches.
    const qint32 next = nextSlot();
    const bool allFailed = std::any_of(m_failedThisPass.begin(), m_failedThisPass.end(), [&](const FailedEntry& e) {
        return e.slot == next && e.path == m_store.strFiles[next];
    });
    if (allFailed)
        return;
    m_skipDue = true;
    if (m_startSkipWait)
        m_startSkipWait();
}

} // namespace kinoru
