/*
 * Joins engine and bar through signal connections made once in the constructor. Length,
 * seekability and play state go straight to the bar, while positions pass through onPosition,
 * which draws them at once or leaves the latest in m_position for drawPending. The single-shot
 * m_drawn timer decides which.
 */
#include "PlayerControlsPresenter.h"

#include "PlayerControlsBar.h"

namespace kinoru {

namespace {

// The position is drawn at most this often while a file plays.
constexpr int kPositionDrawMs = 250;

} // namespace

PlayerControlsPresenter::PlayerControlsPresenter(PlaybackEngine& engine, PlayerControlsBar& bar)
    : QObject(&bar), m_engine(engine), m_bar(bar)
{
    m_drawn.setSingleShot(true);
    m_drawn.setInterval(kPositionDrawMs);
    connect(&m_drawn, &QTimer::timeout, this, &PlayerControlsPresenter::drawPending);
    connect(&engine, &PlaybackEngine::controlsChanged, this, &PlayerControlsPresenter::onControlsChanged);
    connect(&engine, &PlaybackEngine::positionChanged, this, &PlayerControlsPresenter::onPosition);
    connect(&engine, &PlaybackEngine::durationChanged, &bar, &PlayerControlsBar::setDuration);
    connect(&engine, &PlaybackEngine::seekableChanged, &bar, &PlayerControlsBar::setSeekable);
    connect(&engine, &PlaybackEngine::stateChanged, &bar,
            [this](PlaybackEngine::PlaybackState state) { m_bar.setPlaying(state == PlaybackEngine::PlaybackState::Playing); });
    connect(&bar, &PlayerControlsBar::playPauseClicked, this, [this] { m_engine.togglePause(); });
    connect(&bar, &PlayerControlsBar::seekRequested, this, [this](double seconds) { m_engine.seek(seconds); });
    // The volume and the mute are the engine's; the bar asks for changes and shows what it holds.
    connect(&bar, &PlayerControlsBar::volumeChanged, this,
            [this](int percent) { m_engine.setVolume(percent, m_engine.muted()); });
    connect(&bar, &PlayerControlsBar::muteToggled, this,
            [this](bool muted) { m_engine.setVolume(m_engine.volume(), muted); });
    // The bar's setters raise nothing, so showing the engine's values does not send them back to
    // it.
    connect(&engine, &PlaybackEngine::volumeChanged, &bar, [this](int percent, bool muted) {
        m_bar.setVolume(percent);
        m_bar.setMuted(muted);
    });
}

void PlayerControlsPresenter::onControlsChanged(PlaybackEngine::ControlsState state)
{
    // A position still waiting, if drawn after clear(), would make the bar show a time with no
    // file. With the timer stopped, the next report is drawn at once.
    m_drawn.stop();
    m_positionPending = false;
    switch (state) {
    case PlaybackEngine::ControlsState::Closed:
        m_bar.clear();
        break;
    case PlaybackEngine::ControlsState::HeldAtEnd:
        m_bar.setSeekable(false);  // shown at its end, no more seeking
        break;
    case PlaybackEngine::ControlsState::Open:
        break;
    }
}

void PlayerControlsPresenter::onPosition(double seconds)
{
    m_position = seconds;
    // With reports at 0, 100 and 200 ms, the first is drawn at once, the second is overwritten and
    // the third is drawn at about 250.
    if (m_drawn.isActive()) {
        m_positionPending = true;
        return;
    }
    m_bar.setPosition(seconds);
    m_drawn.start();
}

void PlayerControlsPresenter::drawPending()
{
    // Nothing came in during the wait, so the timer stays idle and the next report is drawn
    // without delay.
    if (!m_positionPending)
        return;
    m_positionPending = false;
    m_bar.setPosition(m_position);
    m_drawn.start();
}

} // namespace kinoru
