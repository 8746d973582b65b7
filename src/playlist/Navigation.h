#pragma once
// Moves the current position and hands the file there to the player:
// next and previous with wrap-around, the list's double-click, the end of media.
// After every move, and after every edit of the list, it tells the player the
// path PlayNext would give next, so the player can open it ahead of its turn.
//
// A file reached by the automatic advance that fails is skipped: its message
// stays in sight for a while (the wait belongs to the caller), then the advance
// goes on as PlayNext would. When every entry has failed in one pass, playing
// stops on the last failure. A file the user chose stays, failed or not.
#include <QString>
#include <functional>
#include <vector>

namespace kinoru {

struct PlaylistStore;
class ListView;
class PlaybackControl;
class PlayerComponent;

// The fixed part of the caption a double-click sets (ASCII spaces, Greek beta).
inline const QString kDoubleClickCaption = QStringLiteral("Kinoru(仮称) Ver1.00 β1");

class Navigation {
public:
    using CaptionSetter = std::function<void(const QString&)>;
    using Notifier = std::function<void()>;

    Navigation(PlaylistStore& store, const ListView& list, PlaybackControl& playback,
               const PlayerComponent& player, CaptionSetter setCaption);

    void PlayNext();
    void PlayPrev();
    void playSelected();
    void advanceAtEnd(qint32 result);
    // Tells the player what PlayNext would give now; run after each edit of the list.
    void cueNext();

    // The slot rule: next and previous count from lngNowIndex, the slot number
    // that edits of the list leave where it was, not from the entry the player
    // holds (PlayingEntry). These are the slots PlayNext and PlayPrev would move
    // to now; 0 where they would do nothing.
    qint32 nextSlot() const;
    qint32 previousSlot() const;

    // The current file has failed in the player. Reached by the automatic
    // advance, a skip becomes due and the skip-wait handler runs.
    void currentFailed();
    // The wait after a failure is over: the advance goes on, unless the user has
    // acted since, or the failure stopped the pass.
    void skipFailed();
    // The user acted on the current file (play, stop, close): no skip follows.
    void cancelSkip() { m_skipDue = false; }

    // Run when a skip becomes due; the caller waits, then calls skipFailed.
    void setSkipWaitHandler(Notifier handler) { m_startSkipWait = std::move(handler); }
    // Run after every move of the current position, also one that failed halfway.
    void setMovedHandler(Notifier handler) { m_moved = std::move(handler); }

private:
    struct FailedEntry {
        qint32 slot;
        QString path;
    };
    class AfterMove;

    void moveNext();
    void advance();
    void userMoved();

    PlaylistStore& m_store;
    const ListView& m_list;
    PlaybackControl& m_playback;
    const PlayerComponent& m_player;
    CaptionSetter m_setCaption;
    Notifier m_startSkipWait;
    Notifier m_moved;

    // The current entry was reached by the automatic advance, not chosen.
    bool m_byAdvance = false;
    bool m_skipDue = false;
    // Entries that failed since a file last played to its end, with the path
    // each held then, so an edit of the list meanwhile is not taken for a repeat.
    std::vector<FailedEntry> m_failedThisPass;
};

} // namespace kinoru
