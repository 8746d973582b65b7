#pragma once
// A horizontal slider of the player's controls (the position bar, the volume),
// drawn by our own code: a groove, the part up to the value filled, a round
// handle. A press anywhere on it takes the handle there at once and drags it.
// It repaints only when what it shows changes: a new value that leaves the
// handle on the same pixel draws nothing.
#include <QAbstractSlider>

namespace kinoru {

class PlayerSlider : public QAbstractSlider {
    Q_OBJECT
public:
    explicit PlayerSlider(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Ends a drag without choosing anything: the handle goes back to the value.
    void cancelDrag();

signals:
    // The user chose a value: by a click, a drag (with tracking on, at every
    // move; off, when the handle is let go), a key or the wheel. Never raised
    // for a value set by the program.
    void chosen(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    // Where the handle's centre stands for a value, in the widget's pixels.
    int handleCentre(int value) const;
    int valueAt(int x) const;
    QRect handleRect(int centre) const;

    // The handle's centre as last drawn or asked to be drawn.
    int m_shownCentre = 0;
};

} // namespace kinoru
