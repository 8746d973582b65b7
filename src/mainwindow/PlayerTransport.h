#pragma once
// The player's own commands beyond the playback operations: the pause and the
// seek, as the player's controls give them. The dispatcher reaches the player
// through this; the composition hands it the window's player.
namespace kinoru {

class PlayerTransport {
public:
    virtual ~PlayerTransport() = default;
    virtual void togglePause() = 0;
    virtual void pause() = 0;
    virtual void seekBy(double seconds) = 0;
    virtual void seekTo(double seconds) = 0;
};

} // namespace kinoru
