#pragma once
// The player's own controls, one row below the picture: the play/pause button,
// the position bar (click
// or drag to seek), the elapsed and total time, the mute button and the volume.
// As the bar narrows it gives up its parts in a fixed order (the volume, the
// total time, the elapsed time, the mute button), so nothing overlaps and the
// position bar keeps a usable length down to leastWidth().
// The bar shows what the host tells it and reports what the user asks for; it
// never acts on the player itself. Volume and mute live only as long as the bar.
//
// The bar has a native window of its own, so that it also stands above the
// picture's native window when the host lays it over the bottom of a full-screen
// picture (raise it there).
#include <QWidget>

class QLabel;

namespace kinoru {

class MuteButton;
class PlayPauseButton;
class PlayerSlider;

class PlayerControlsBar : public QWidget {
    Q_OBJECT
public:
    explicit PlayerControlsBar(QWidget* parent = nullptr);

    // The height to give the bar, in pixels; the picture takes what is above it.
    int preferredHeight() const;
    // The width below which the bar gives up more than the volume and the total
    // time: the play button, a usable position bar, the elapsed time and the mute button.
    int leastWidth() const;

public slots:
    // The current file's length; 0, negative or not finite when unknown (the
    // total then reads "-:--" and the bar cannot be dragged to a place).
    void setDuration(double seconds);
    // The current file's position; ignored while the user drags the handle.
    void setPosition(double seconds);
    // 0 to 100; other values are brought into that range. Raises nothing.
    void setVolume(int percent);
    // Raises nothing.
    void setMuted(bool muted);
    // Whether the user may seek in the current file; off, the bar still shows the position.
    void setSeekable(bool seekable);
    // No file: no position, no length, no seeking. Volume and mute stay.
    void clear();
    // Whether a file plays now: the button then offers the pause. Raises nothing.
    void setPlaying(bool playing);
    // The volume moved by this many of its steps (5 each), as the user moves it:
    // volumeChanged follows when the volume changes.
    void stepVolume(int steps);

signals:
    // The user pressed the play/pause button.
    void playPauseClicked();
    // The user asked for this position: a click or the end of a drag on the bar, or a key.
    void seekRequested(double seconds);
    // The user moved the volume.
    void volumeChanged(int percent);
    // The user pressed the mute button; true means muted.
    void muteToggled(bool muted);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTime();
    // Shows the parts that fit the bar's width, giving them up in order.
    void fitParts();
    // The widths the time takes with and without the total.
    int timeWidth(bool withTotal) const;

    PlayPauseButton* m_playPause;
    PlayerSlider* m_position;
    QLabel* m_time;
    MuteButton* m_mute;
    PlayerSlider* m_volume;

    double m_seconds = 0;      // the position last set
    double m_duration = 0;     // 0 while unknown
    bool m_hasPosition = false; // a file is there: setPosition was called since the last clear
    bool m_holdsPositionFocus = false; // the bar keeps the position bar's focus while it is disabled
    bool m_showsTotal = true;  // the time shows the total beside the elapsed time
};

} // namespace kinoru
