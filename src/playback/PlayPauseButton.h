#pragma once
// The play/pause button of the player's controls, drawn by our own code: two
// bars while a file plays (a press pauses it), a triangle otherwise (a press
// plays). Its accessible name and tooltip say what a press does.
#include <QAbstractButton>

namespace kinoru {

class PlayPauseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PlayPauseButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Whether a file plays now: the button then offers the pause.
    void setPlaying(bool playing);
    bool isPlaying() const { return m_playing; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_playing = false;
};

} // namespace kinoru
