#pragma once
// The player filling a shown window of its own, a half-second video for it and
// a count of its first pictures, for tests that watch its picture.
#include "fixtures/PlaybackMedia.h"
#include "playback/MediaPlayerWidget.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace kinoru::test {

struct PlayerInWindow {
    PlayerInWindow() : player(new MediaPlayerWidget(&host)), firstFrames(player, &MediaPlayerWidget::firstFrameDrawn)
    {
        host.resize(400, 300);
        player->setGeometry(host.rect());
        host.show();
    }
    // The video is made and the window can be drawn in.
    bool ready() { return !video.isEmpty() && QTest::qWaitForWindowExposed(&host); }

    PlaybackMedia media;
    QString video = media.video(0.5);
    QWidget host;
    MediaPlayerWidget* player;
    QSignalSpy firstFrames;
};

} // namespace kinoru::test
