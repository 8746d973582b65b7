#pragma once
// The menu a right-click on the picture opens, in a window and in full screen:
// 音声トラック (the file's audio tracks), 字幕 (off, the subtitle tracks and
// 字幕ファイルを読み込む…), 再生速度 and 全画面表示. Built afresh from what
// the player holds each time it opens; it reports the choice and acts on nothing.
#include "engine/MediaTrack.h"

#include <QObject>
#include <QPoint>

class QMenu;
class QWidget;

namespace kinoru {

class PictureMenu : public QObject {
    Q_OBJECT
public:
    // What the menu shows when it opens.
    struct Contents {
        MediaTracks tracks;
        double speed = 1.0;
        bool fileOpen = false;  // a subtitle file can be loaded
        bool fullScreen = false;
    };

    using QObject::QObject;

    // Opens the menu at the global point and returns once it has closed; the
    // signal of the chosen entry, if any, has been raised by then.
    void exec(const Contents& contents, QPoint at, QWidget* parent);
    // The menu while it is open (for tests that choose in it); null otherwise.
    QMenu* openMenu() const { return m_open; }

signals:
    void audioTrackChosen(qint64 id);
    // 0: subtitles off.
    void subtitleTrackChosen(qint64 id);
    void subtitleFileAsked();
    void speedChosen(double speed);
    void fullScreenToggled();

private:
    QMenu* m_open = nullptr;
};

} // namespace kinoru
