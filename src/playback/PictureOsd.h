#pragma once
// A short text over the top left of the picture for about a second: what a
// volume, mute, seek, track or speed change has just done. An ordinary child
// widget of the picture's area, painted with it into the window's one surface,
// so it shows over the picture on X11 and Wayland alike (a native child window
// would not stack over it on Wayland), and in full screen too.
#include <QLabel>
#include <QTimer>

namespace kinoru {

class PictureOsd : public QLabel {
    Q_OBJECT
public:
    static constexpr int kShownMs = 1200;

    explicit PictureOsd(QWidget* pictureArea);

    // Shows text now, in place of any text before, for kShownMs from now.
    void flash(const QString& text);
    // The text in sight; empty while none shows.
    QString shownText() const;

private:
    QTimer m_hideTimer;
};

} // namespace kinoru
