#pragma once
// Moves the current position and hands the file there to the player:
// next and previous with wrap-around, the list's double-click, the end of media.
// After every move, and after every edit of the list, it tells the player the
// path PlayNext would give next, so the player can open it ahead of its turn.
#include <QString>
#include <functional>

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

    Navigation(PlaylistStore& store, const ListView& list, PlaybackControl& playback,
               const PlayerComponent& player, CaptionSetter setCaption);

    void PlayNext();
    void PlayPrev();
    void playSelected();
    void advanceAtEnd(qint32 result);
    // Tells the player what PlayNext would give now; run after each edit of the list.
    void cueNext();

private:
    class CueAfterMove;
    // The slot PlayNext moves to; the list must not be empty.
    qint32 nextSlot() const;

    PlaylistStore& m_store;
    const ListView& m_list;
    PlaybackControl& m_playback;
    const PlayerComponent& m_player;
    CaptionSetter m_setCaption;
};

} // namespace kinoru
