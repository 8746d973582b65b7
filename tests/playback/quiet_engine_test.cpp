// What playing a file leaves on standard error, captured from the process's own
// descriptor 2. Its own program: the probes that print run once per process.
#include "fixtures/PlaybackMedia.h"
#include "playback/MediaPlayerWidget.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kinoru {
namespace {

// Sends standard error into a temporary file until finish().
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
        if (!m_file.open())
            return;
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { finish(); }

    QString finish()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        QFile written(m_file.fileName());
        return written.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(written.readAll()) : QString();
    }
    bool capturing() const { return m_saved >= 0; }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// libmpv looked for CUDA's library to offer hardware decoding to the picture,
// which this player never asks for, and printed that it was missing.
TEST(QuietEngine, PlayingAVideoPrintsNothingAboutHardwareDecoding)
{
    test::PlaybackMedia media;
    const QString video = media.video(0.5);
    ASSERT_FALSE(video.isEmpty());

    StandardErrorCapture capture;
    ASSERT_TRUE(capture.capturing());
    {
        QWidget host;
        host.resize(400, 300);
        auto* player = new MediaPlayerWidget(&host);
        player->setGeometry(0, 0, 400, 300);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 20000));
        QSignalSpy drawn(player, &MediaPlayerWidget::firstFrameDrawn);
        player->setFileName(video);
        player->play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !drawn.isEmpty(); }, 30000));
        player->close();
    }
    const QString printed = capture.finish();
    std::fputs(qPrintable(printed), stderr);  // for the log: what a user's terminal would show
    EXPECT_FALSE(printed.contains(u"cuda"_qs, Qt::CaseInsensitive)) << qPrintable(printed);
}

} // namespace
} // namespace kinoru
