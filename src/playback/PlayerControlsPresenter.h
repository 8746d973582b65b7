#pragma once
// Puts the engine's state, position, length and seekability on the controls bar
// and hands the bar's play/pause, seek, volume and mute to the engine. The position comes from
// libmpv's followed time at every frame; it is drawn at most a few times a
// second, the last value standing. It lives as a child of the bar, so it goes
// with it.
#include "engine/PlaybackEngine.h"

#include <QObject>
#include <QTimer>

namespace kinoru {

class PlayerControlsBar;

class PlayerControlsPresenter : public QObject {
    Q_OBJECT
public:
    PlayerControlsPresenter(PlaybackEngine& engine, PlayerControlsBar& bar);

private:
    void onControlsChanged(PlaybackEngine::ControlsState state);
    void onPosition(double seconds);
    void drawPending();

    PlaybackEngine& m_engine;
    PlayerControlsBar& m_bar;
    QTimer m_drawn;                // runs for a while after each position drawn
    double m_position = 0;         // the last position reported
    bool m_positionPending = false;  // reported while m_drawn ran, not drawn yet
};

} // namespace kinoru
