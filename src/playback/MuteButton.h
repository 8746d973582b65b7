#pragma once
// The mute button of the player's controls: a loudspeaker drawn by our own
// code, with sound waves while the sound is on and a red cross while muted.
// Checked means muted.
#include <QAbstractButton>

namespace kinoru {

class MuteButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit MuteButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void updateToolTip();
};

} // namespace kinoru
