#pragma once
// The keys of the choices the picture's menu offers, in the main window,
// whatever control has the focus but the banner (it is typed in): # and A
// go to the next audio track, J and V to the next subtitle (through "off"),
// [ and ] a speed slower and faster, Backspace back to normal speed. Neither
// Ctrl nor Alt may be held (no menu shortcut goes without one); Shift may, as
// # needs it on most keyboards. A key the filter acts on goes no further.
#include <QObject>

class QKeyEvent;
class QWidget;

namespace kinoru {

class ChoiceKeysFilter : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application; window is the one whose keys it takes.
    explicit ChoiceKeysFilter(QWidget& window);
    ~ChoiceKeysFilter() override;

signals:
    void nextAudioTrackRequested();
    void nextSubtitleTrackRequested();
    // steps: +1 faster, -1 slower.
    void speedStepRequested(int steps);
    void normalSpeedRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool act(const QKeyEvent& key);

    QWidget& m_window;
};

} // namespace kinoru
