#pragma once
// The player's own commands beyond the playback operations: the pause, the
// seek, the tracks and the speed, as the player's controls and menu give them. The dispatcher reaches the player
// through this; the composition hands it the window's player.
namespace kinoru {

class PlayerTransport {
public:
    virtual ~PlayerTransport() = default;
    virtual void togglePause() = 0;
    virtual void pause() = 0;
    virtual void seekBy(double seconds) = 0;
    virtual void seekTo(double seconds) = 0;
    virtual void nextAudioTrack() = 0;
    virtual void nextSubtitleTrack() = 0;
    // The next offered speed up (steps > 0) or down.
    virtual void stepSpeed(int steps) = 0;
    virtual void normalSpeed() = 0;
};

} // namespace kinoru
