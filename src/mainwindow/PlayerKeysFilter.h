#pragma once
// A player's keys in the main window, whatever control has the focus: Space
// toggles the pause, Left and Right seek 5 s back and on, and the keyboard's
// media keys play, pause, stop and step through the list. A control that needs
// a key for itself keeps it: the banner (a line edit) keeps Space and the
// arrows, the position bar and the volume keep their arrows. A key the filter
// acts on goes no further.
#include <QObject>

class QKeyEvent;
class QWidget;

namespace kinoru {

class PlayerKeysFilter : public QObject {
    Q_OBJECT
public:
    static constexpr double kSeekStepSeconds = 5.0;

    // Installs itself on the application; window is the one whose keys it takes.
    explicit PlayerKeysFilter(QWidget& window);
    ~PlayerKeysFilter() override;

signals:
    void togglePauseRequested();
    // Seconds on from where the file stands (negative: back).
    void seekRequested(double seconds);
    void playRequested();
    void pauseRequested();
    void stopRequested();
    void nextRequested();
    void previousRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the key is one of ours where the focus is now, and acted on.
    bool act(const QKeyEvent& key);

    QWidget& m_window;
};

} // namespace kinoru
