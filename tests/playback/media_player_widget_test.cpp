// The player component with real libmpv in a real window (Xvfb, Mesa): media made
// here, events counted, and the drawn picture measured in grabbed frames.
#include "fixtures/PlaybackMedia.h"
#include "common/KinoruError.h"
#include "fixtures/NoMenu.h"
#include "fixtures/PlaylistRig.h"
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "platform/NativePath.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/MpvRenderView.h"
#include "playback/PlaybackControl.h"
#include "playback/PlayerControlsBar.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {
namespace {

constexpr int kLongWait = 30000;

// Stands in for the main window: the player placed inside it, a list holding the
// focus, and the Escape rule in its own key handling.
class HostWindow : public QWidget {
public:
    HostWindow()
    {
        resize(900, 700);
        list = new QListWidget(this);
        list->setGeometry(0, 0, 40, 700);
        player = new MediaPlayerWidget(this);
        player->setGeometry(50, 20, 800, 600);
        control = std::make_unique<PlaybackControl>(*player, menu);
    }
    QListWidget* list;
    MediaPlayerWidget* player;
    test::NoMenu menu;
    std::unique_ptr<PlaybackControl> control;
    int quitRequests = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && !control->leaveFullScreenOnEscape())
            ++quitRequests;
    }
};

// The bounding box of the bright pixels of a grabbed frame.
QRect brightArea(const QImage& frame)
{
    int left = frame.width(), top = frame.height(), right = -1, bottom = -1;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (qGray(line[x]) > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage grab(MediaPlayerWidget& player)
{
    return player.renderView()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

bool near(const QSize& a, const QSize& b, int slack = 2)
{
    return std::abs(a.width() - b.width()) <= slack && std::abs(a.height() - b.height()) <= slack;
}

class MediaPlayerWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        host.player->setEndOfMediaHandler([this](qint32) { ++ends; });
    }

    bool waitFor(const std::function<bool()>& condition, int timeout = kLongWait)
    {
        return QTest::qWaitFor(condition, timeout);
    }
    MediaPlayerWidget& player() { return *host.player; }

    test::PlaybackMedia media;
    HostWindow host;
    int ends = 0;
};

TEST_F(MediaPlayerWidgetTest, NothingOfLibmpvExistsBeforeTheFirstFile)
{
    player().play();
    player().stop();
    player().close();
    player().setDisplaySize(kSize200);
    player().setFileName(QString());
    EXPECT_EQ(player().renderView(), nullptr);
    EXPECT_EQ(player().text(), QString());
    EXPECT_EQ(player().displaySize(), kSize200);

    // Full screen needs no engine: the idle picture covers the window, list and all.
    auto listShowsAt = [&](QPoint p) {
        QWidget* w = host.childAt(p);
        return w && (w == host.list || host.list->isAncestorOf(w));
    };
    ASSERT_TRUE(listShowsAt({10, 10}));
    player().setDisplaySize(kSizeFullScreen);
    EXPECT_TRUE(waitFor([&] { return host.geometry() == host.screen()->geometry(); }));
    EXPECT_FALSE(listShowsAt({10, 10}));
    player().setDisplaySize(kSize100);
    EXPECT_TRUE(listShowsAt({10, 10}));
    EXPECT_EQ(player().renderView(), nullptr);
}

TEST_F(MediaPlayerWidgetTest, EndOfMediaIsRaisedOnceAtTheEnd)
{
    struct Case {
        const char* kind;
        QString path;
        bool video;
    };
    const Case cases[] = {
        {"mpeg-1", media.video(1), true},
        {"avi", media.avi(1), true},
        {"wav", media.wav(1), false},
        {"mp3", media.mp3(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_FALSE(c.path.isEmpty());
        ends = 0;
        player().setFileName(c.path);
        // Audio alone leaves the idle picture; a video is shown while it plays.
        bool sawVideo = false;
        bool sawIdle = false;
        ASSERT_TRUE(waitFor([&] {
            if (ends == 0 && player().engine().position() > 0.2) {
                sawVideo |= player().engine().isVideoShown();
                sawIdle |= !player().engine().isVideoShown();
            }
            return ends > 0;
        }));
        EXPECT_EQ(sawVideo, c.video);
        EXPECT_EQ(sawIdle, !c.video);
        QTest::qWait(1000);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(player().messageText().isEmpty());
    }
}

// Regression: with libmpv's gapless sound the end was reported once the sound
// was decoded, and the next file threw away what was still buffered: about 0.4 s
// at the end of every sound file went unheard. The end must come after the sound.
TEST_F(MediaPlayerWidgetTest, EndOfMediaComesOnlyAfterTheWholeSoundHasPlayed)
{
    const QString files[] = {media.wav(1), media.mp3(1), media.wav(1)};
    QElapsedTimer sinceGiven;
    QList<qint64> playedMs;
    int next = 0;
    host.player->setEndOfMediaHandler([&](qint32) {
        playedMs << sinceGiven.elapsed();
        if (++next < int(std::size(files))) {
            sinceGiven.start();
            player().setFileName(files[next]);  // as the automatic advance does
        }
    });
    sinceGiven.start();
    player().setFileName(files[0]);
    ASSERT_TRUE(waitFor([&] { return playedMs.size() == qsizetype(std::size(files)); }));
    for (qint64 ms : playedMs)
        EXPECT_GE(ms, 950) << "a 1-s sound file ended after " << ms << " ms";
}

TEST_F(MediaPlayerWidgetTest, NoEndOfMediaForStopCloseReplacementOrFailure)
{
    const QString shortFile = media.video(1);
    const QString longFile = media.video(8);
    const QString corrupt = media.corrupt();
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"stop", [&] { player().stop(); }},
        {"close", [&] { player().close(); }},
        {"empty path", [&] { player().setFileName(QString()); }},
        {"replacement", [&] { player().setFileName(longFile); }},
        {"unplayable", [&] { player().setFileName(corrupt); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().setFileName(shortFile);
        ASSERT_TRUE(waitFor([&] { return player().engine().position() > 0.1; }));
        c.act();
        ends = 0;
        QTest::qWait(2500);  // well past the end of the short file
        EXPECT_EQ(ends, 0);
    }
}

TEST_F(MediaPlayerWidgetTest, StopRewindsKeepsThePictureAndPlayStartsOver)
{
    player().setFileName(media.video(3));
    ASSERT_TRUE(waitFor([&] { return player().engine().position() > 1.0; }));
    player().stop();
    ASSERT_TRUE(waitFor([&] { return player().engine().position() >= 0 && player().engine().position() < 0.05; }));
    QTest::qWait(500);
    EXPECT_LT(player().engine().position(), 0.05);  // stays at the start
    EXPECT_TRUE(player().engine().isVideoShown());
    EXPECT_TRUE(brightArea(grab(player())).isValid());
    host.grab().save(test::testOutputDir() + QStringLiteral("/playback-stopped.png"));

    player().play();
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    // After the end, play starts it again from the start.
    player().play();
    ASSERT_TRUE(waitFor([&] { return player().engine().position() >= 0 && player().engine().position() < 1.0; }));
    ASSERT_TRUE(waitFor([&] { return ends == 2; }));
}

TEST_F(MediaPlayerWidgetTest, CloseThenPlayPlaysNothingAndFailsNothing)
{
    player().setFileName(media.video(3));
    ASSERT_TRUE(waitFor([&] { return player().engine().isVideoShown(); }));
    player().close();
    ASSERT_TRUE(waitFor([&] { return !player().engine().isVideoShown(); }));
    EXPECT_NO_THROW(player().play());
    EXPECT_NO_THROW(player().stop());
    QTest::qWait(1000);
    EXPECT_LT(player().engine().position(), 0);
    EXPECT_FALSE(player().engine().isVideoShown());
    EXPECT_FALSE(brightArea(grab(player())).isValid());  // the idle picture
}

TEST_F(MediaPlayerWidgetTest, PathThatIsNoReadableFileFailsAtOnce)
{
    const QString dir = media.dir();
    const QString fifo = dir + QStringLiteral("/pipe.mpg");
    ASSERT_EQ(::mkfifo(toNativePath(fifo).constData(), 0600), 0);
    for (const QString& path : {dir + QStringLiteral("/missing.mpg"), dir, fifo, QStringLiteral("/dev/null"),
                                dir + QStringLiteral("/missing/inner.mpg")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            player().setFileName(path);
            ADD_FAILURE() << "no failure";
        } catch (const KinoruError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
}

TEST_F(MediaPlayerWidgetTest, UnplayableFileShowsItsMessageAndTheNextFilePlays)
{
    player().setFileName(media.corrupt());
    ASSERT_TRUE(waitFor([&] { return !player().messageText().isEmpty(); }));
    EXPECT_TRUE(player().messageText().contains(QStringLiteral("corrupt.mpg"))) << player().messageText().toStdString();
    EXPECT_TRUE(player().messageText().contains(QStringLiteral("再生できませんでした")));
    host.grab().save(test::testOutputDir() + QStringLiteral("/playback-unplayable.png"));
    // On the screen itself too, where the picture's own window would cover it.
    EXPECT_TRUE(waitFor([&] {
        const QImage shot = test::onScreen(&player());
        return !brightArea(shot.convertToFormat(QImage::Format_RGB32)).isNull();
    }, 10000));
    QTest::qWait(500);
    EXPECT_EQ(ends, 0);

    player().setFileName(media.video(1));
    EXPECT_TRUE(player().messageText().isEmpty());
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
}

// The end of each file runs PlayNext, which gives the next file from inside the
// end-of-media event; the playlist wraps round to its first entry.
TEST_F(MediaPlayerWidgetTest, EndOfMediaRunsThroughThePlaylistWithPlayNext)
{
    test::PlaylistParts<> parts(*host.control, player());
    parts.store->strFiles[1] = media.video(1);
    parts.store->strFiles[2] = media.wav(1);
    parts.store->lngFileCount = 2;
    parts.advanceAtEachEnd(player());
    parts.navigation.PlayNext();
    ASSERT_TRUE(waitFor([&] { return parts.endedAt.size() == 3; }));
    player().close();
    QTest::qWait(500);
    EXPECT_EQ(parts.endedAt, (QList<qint32>{1, 2, 1}));
}

// The playlist as the main window wires it: navigation cues the next entry
// after every move and every edit, and each end of media runs PlayNext. It
// notes where each end came and how long after the start.
struct Advance : test::PlaylistParts<> {
    Advance(MediaPlayerWidget& player, PlaybackControl& control, const QStringList& files)
        : PlaylistParts(control, player)
    {
        playlist.setEditedHandler([this] { navigation.cueNext(); });
        fill(files);
        player.setEndOfMediaHandler([this](qint32 result) {
            endedAt << store->lngNowIndex;
            endsMs << sinceStart.elapsed();
            navigation.advanceAtEnd(result);
        });
    }
    void start()
    {
        sinceStart.start();
        navigation.PlayNext();
    }
    QElapsedTimer sinceStart;
    QList<qint64> endsMs;
};

// Regression: with gapless sound libmpv reports a sound file's end once it is
// decoded, while its last fraction of a second still plays; taken as the end of
// media, the list ran ahead of what was heard. Each end must follow the whole file.
TEST_F(MediaPlayerWidgetTest, GaplessAdvanceHearsEachFileToItsEnd)
{
    Advance advance(player(), *host.control, {media.wav(1), media.mp3(1), media.wav(1)});
    advance.start();
    ASSERT_TRUE(waitFor([&] { return advance.endedAt.size() == 4; }));
    player().close();
    EXPECT_EQ(advance.endedAt, (QList<qint32>{1, 2, 3, 1}));
    // The k-th end once k seconds of sound have played, give or take the time
    // between two of libmpv's reports of the position.
    for (int k = 1; k <= advance.endsMs.size(); ++k)
        EXPECT_GE(advance.endsMs[k - 1], k * 1000 - 60) << "end " << k << " after " << advance.endsMs[k - 1] << " ms";
    EXPECT_TRUE(player().messageText().isEmpty()) << player().messageText().toStdString();
}

// Files shorter than libmpv's sound buffer are read to their end before the one
// before them has been heard: none of them is a failure, none is skipped, and
// the list runs no further ahead of the sound than that buffer.
TEST_F(MediaPlayerWidgetTest, VeryShortFilesAdvanceInTurnWithoutFailing)
{
    const QString clip = media.wav(0.2);
    Advance advance(player(), *host.control, {clip, clip, clip, clip, clip});
    advance.start();
    ASSERT_TRUE(waitFor([&] { return advance.endedAt.size() == 10 || !player().messageText().isEmpty(); }));
    const QString message = player().messageText();
    player().close();
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    ASSERT_EQ(advance.endedAt, (QList<qint32>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
    EXPECT_GE(advance.endsMs.last(), 10 * 200 - 500);
}

// An edit while a file plays changes what follows it: the entry cued before the
// edit is not what plays next (here the removed video), and an entry added
// behind the last one is.
TEST_F(MediaPlayerWidgetTest, EditOfTheListWhilePlayingChangesWhatFollows)
{
    Advance advance(player(), *host.control, {media.wav(1), media.video(1), media.mp3(1)});
    advance.start();
    ASSERT_TRUE(waitFor([&] { return player().engine().position() > 0.3; }));
    advance.list.selected = 1;  // the video, cued behind the sound
    advance.playlist.ListRemove();
    ASSERT_TRUE(waitFor([&] { return advance.endedAt.size() == 1; }));
    EXPECT_EQ(advance.store->lngNowIndex, 2);
    bool sawVideo = false;
    ASSERT_TRUE(waitFor([&] {
        sawVideo |= player().engine().isVideoShown();
        return advance.endedAt.size() == 2;
    }));
    EXPECT_FALSE(sawVideo) << "the removed video played";
    EXPECT_GE(advance.endsMs[1] - advance.endsMs[0], 900);

    // Now at entry 1 again, the last entry is 2 (the mp3): a video added behind it comes next.
    ASSERT_TRUE(waitFor([&] { return advance.store->lngNowIndex == 1 && player().engine().position() > 0.2; }));
    advance.playlist.ListAdd(media.video(1));
    ASSERT_TRUE(waitFor([&] { return advance.endedAt.size() == 4; }));
    EXPECT_EQ(advance.endedAt, (QList<qint32>{1, 2, 1, 2}));
    EXPECT_TRUE(waitFor([&] { return player().engine().isVideoShown(); }));
    EXPECT_EQ(advance.store->lngNowIndex, 3);
    player().close();
}

// Regression: a file that had already failed when it was given (the cued entry
// failed in libmpv, or a metafile with nothing playable) was opened again by the
// play that next and the advance send after it: the message showed, cleared and
// showed again, and failed() came twice.
TEST_F(MediaPlayerWidgetTest, FileFailedWhenGivenIsNotOpenedAgainByThePlayAfterIt)
{
    QFile ram(media.dir() + QStringLiteral("/nothing.ram"));
    ASSERT_TRUE(ram.open(QIODevice::WriteOnly));
    ram.write("missing-a.wav\nmissing-b.wav\n");
    ram.close();
    struct Case {
        const char* name;
        QStringList files;
        qint32 failingEntry;
    };
    const Case cases[] = {
        {"cued file failed in libmpv", {media.wav(0.5), media.corrupt(), media.wav(0.5)}, 2},
        {"metafile with nothing playable", {media.wav(0.5), ram.fileName(), media.wav(0.5)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Advance advance(player(), *host.control, c.files);
        QSignalSpy failures(&player(), &MediaPlayerWidget::failed);
        QSignalSpy messages(&player(), &MediaPlayerWidget::messageShownChanged);
        advance.start();
        ASSERT_TRUE(waitFor([&] { return failures.size() >= 1 && !player().messageText().isEmpty(); }));
        EXPECT_EQ(advance.store->lngNowIndex, c.failingEntry);
        // Counted from the failure's message on: before it, a slow open may have
        // shown its notice for a while.
        const qsizetype shownAtFailure = messages.size();
        QTest::qWait(700);
        EXPECT_EQ(failures.size(), 1);
        EXPECT_EQ(messages.size(), shownAtFailure) << "the message was taken away and shown again";
        EXPECT_FALSE(player().messageText().isEmpty());
        player().close();
    }
}

// videoPlayingChanged follows a video picture that plays: not for sound alone,
// not while stopped, not once ended or closed.
TEST_F(MediaPlayerWidgetTest, VideoPlayingIsReportedWhileAPictureMoves)
{
    bool playing = false;
    QObject::connect(&player(), &MediaPlayerWidget::videoPlayingChanged, [&](bool p) { playing = p; });
    player().setFileName(media.video(3));
    ASSERT_TRUE(waitFor([&] { return playing && player().engine().position() > 0.2; }));
    player().stop();
    EXPECT_FALSE(playing);
    player().play();
    EXPECT_TRUE(playing);
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    EXPECT_FALSE(playing);
    player().play();
    ASSERT_TRUE(waitFor([&] { return playing; }));
    player().close();
    EXPECT_FALSE(playing);

    // Sound alone: not playing once it plays (the video's picture parameters
    // may outlast it by a moment).
    player().setFileName(media.wav(1));
    ASSERT_TRUE(waitFor([&] { return player().engine().position() > 0.3; }));
    EXPECT_FALSE(playing);
    EXPECT_FALSE(player().engine().isVideoShown());
}

// A handler that lets a failure through must not take the program down; the
// component shows it and stays usable.
TEST_F(MediaPlayerWidgetTest, FailureEscapingTheHandlerIsShownInTheComponent)
{
    player().setEndOfMediaHandler([](qint32) { throw KinoruError(QStringLiteral("次のファイルがありません")); });
    player().setFileName(media.wav(1));
    ASSERT_TRUE(waitFor([&] { return !player().messageText().isEmpty(); }));
    EXPECT_EQ(player().messageText(), QStringLiteral("次のファイルがありません"));
    player().setEndOfMediaHandler([this](qint32) { ++ends; });
    player().setFileName(media.wav(1));
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
}

// Given a file while its window was never shown, the component waits until it
// can draw: loading earlier would leave libmpv without a video output.
TEST_F(MediaPlayerWidgetTest, FileGivenBeforeTheWindowIsShownPlaysWithItsPicture)
{
    HostWindow hidden;
    int hiddenEnds = 0;
    hidden.player->setEndOfMediaHandler([&](qint32) { ++hiddenEnds; });
    hidden.player->setFileName(media.video(1));
    QTest::qWait(300);
    hidden.show();
    ASSERT_TRUE(waitFor([&] { return hidden.player->engine().isVideoShown(); }));
    ASSERT_TRUE(waitFor([&] { return hiddenEnds == 1; }));
}

TEST_F(MediaPlayerWidgetTest, PathBytesReachLibmpvUnchanged)
{
    // A name in a legacy encoding: not valid UTF-8.
    const QByteArray name = toNativePath(media.dir()) + "/\x83\x65\x83\x58\x83\x67.wav";
    ASSERT_EQ(::link(toNativePath(media.wav(1)).constData(), name.constData()), 0);
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    player().setFileName(fromNativePath(name));
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    EXPECT_TRUE(player().messageText().isEmpty());
}

TEST_F(MediaPlayerWidgetTest, WindowedSizesDrawThePictureAtTheirScaleCentred)
{
    player().setFileName(media.whiteCard(30));
    // Sizes chosen while the picture plays: its first frame is on the screen
    // at the size it opened with.
    ASSERT_TRUE(waitFor([&] { return near(brightArea(grab(player())).size(), {320, 240}); }, 10000));
    struct Case {
        qint32 size;
        QSize drawn;
    };
    for (const Case c : {Case{kSize50, {160, 120}}, Case{kSize100, {320, 240}}, Case{kSize200, {640, 480}}, Case{kSize100, {320, 240}}}) {
        SCOPED_TRACE(c.size);
        player().setDisplaySize(c.size);
        QRect area;
        EXPECT_TRUE(waitFor([&] {
            area = brightArea(grab(player()));
            return near(area.size(), c.drawn);
        }, 10000)) << area.width() << "x" << area.height();
        // Centred in the picture's area, above the controls.
        const QSize picture = player().renderView()->size();
        EXPECT_EQ(picture.height(), 600 - player().controlsBar()->height());
        EXPECT_LE(std::abs(area.center().x() - picture.width() / 2), 2);
        EXPECT_LE(std::abs(area.center().y() - picture.height() / 2), 2);
    }
    EXPECT_THROW(player().setDisplaySize(4), KinoruError);
    EXPECT_EQ(player().displaySize(), kSize100);
}

TEST_F(MediaPlayerWidgetTest, FullScreenFillsTheScreenAndEscapeReturns)
{
    player().setFileName(media.whiteCard(30));
    ASSERT_TRUE(waitFor([&] { return player().engine().isVideoShown(); }));
    const QRect screen = host.screen()->geometry();
    host.list->setFocus();

    host.control->chooseSizeByText(QStringLiteral("フルスクリーン"));
    EXPECT_EQ(player().displaySize(), kSizeFullScreen);
    MpvRenderView* view = player().renderView();
    ASSERT_TRUE(waitFor([&] { return QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) == screen; }))
        << view->mapToGlobal(QPoint(0, 0)).x() << "," << view->mapToGlobal(QPoint(0, 0)).y() << " " << view->width() << "x" << view->height();
    // 4:3 fitted into the screen, aspect kept.
    const QSize fitted = QSize(320, 240).scaled(screen.size(), Qt::KeepAspectRatio);
    QRect area;
    EXPECT_TRUE(waitFor([&] {
        area = brightArea(grab(player()));
        return near(area.size(), fitted, 3);
    }, 10000)) << area.width() << "x" << area.height();
    grab(player()).save(test::testOutputDir() + QStringLiteral("/playback-fullscreen.png"));

    // Keys go to the host's own handling while the picture covers it.
    QWidget* target = host.focusWidget() ? host.focusWidget() : &host;
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_EQ(player().displaySize(), kSize100);
    EXPECT_EQ(host.quitRequests, 0);
    ASSERT_TRUE(waitFor([&] { return view->mapTo(&host, QPoint(0, 0)) == QPoint(50, 20) && view->size() == QSize(800, 600 - player().controlsBar()->height()); }));
    EXPECT_TRUE(waitFor([&] {
        area = brightArea(grab(player()));
        return near(area.size(), {320, 240});
    }, 10000)) << area.width() << "x" << area.height();
    // The picture goes on being drawn after the move back.
    QSignalSpy drawn(view, &MpvRenderView::frameDrawn);
    EXPECT_TRUE(drawn.wait(10000));

    QTest::keyClick(target, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(host.quitRequests, 1);
}


// The window's buffer as the window system gets it (on Wayland, the buffer the
// compositor composes). Valid once the window has been painted.
const QImage* windowBuffer(QWidget& window)
{
    QBackingStore* store = window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
}

// Regression: the picture was asked of libmpv as "bgr0", whose fourth byte
// libmpv leaves 0, and copied so into the window's buffer, which is ARGB on
// Wayland: mutter, KWin and sway blend it, and showed the picture see-through
// and washed out by what lay behind. Every pixel of the picture's area in the
// buffer must be opaque, the clip's grey exact and the margins black.
TEST_F(MediaPlayerWidgetTest, PictureIsOpaqueAndExactInTheWindowsBuffer)
{
    player().setFileName(media.greyCard(30));
    ASSERT_TRUE(waitFor([&] { return player().engine().isVideoShown(); }));
    MpvRenderView* view = player().renderView();
    QSignalSpy swapped(view, &MpvRenderView::frameSwapped);
    ASSERT_TRUE(waitFor([&] { return swapped.size() >= 5; }, 10000));
    const QImage* buffer = windowBuffer(host);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->depth(), 32);
    const qreal ratio = host.devicePixelRatioF();
    const QRect area = QRectF(QPointF(view->mapTo(&host, QPoint(0, 0))) * ratio, QSizeF(view->size()) * ratio)
                           .toAlignedRect()
                           .intersected(buffer->rect());
    ASSERT_FALSE(area.isEmpty());
    // The bytes themselves: a format's promise that its fourth byte is 0xff
    // is what was broken.
    auto pixelAt = [&](int x, int y) { return reinterpret_cast<const quint32*>(buffer->constScanLine(y))[x]; };
    qsizetype notOpaque = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            notOpaque += (pixelAt(x, y) >> 24) != 0xff;
    EXPECT_EQ(notOpaque, 0) << "of " << area.width() * area.height() << " pixels";
    const quint32 centre = pixelAt(area.center().x(), area.center().y());
    EXPECT_EQ(centre, 0xff808080u) << std::hex << centre;
    // 320x240 in the middle of 800 pixels: the margin at the left is black.
    const quint32 margin = pixelAt(area.left() + 2, area.center().y());
    EXPECT_EQ(margin, 0xff000000u) << std::hex << margin;
}

// Regression: on Weston, leaving full screen sometimes gave the window back
// smaller by Qt's decorations: the window set its saved size itself after the
// compositor's configure, which restores the size on its own. Any number of
// trips must leave the window its size.
TEST_F(MediaPlayerWidgetTest, FullScreenAndBackKeepTheWindowsSizeTripAfterTrip)
{
    player().setFileName(media.whiteCard(60));
    ASSERT_TRUE(waitFor([&] { return player().engine().isVideoShown(); }));
    const QSize windowed = host.size();
    const QSize screen = host.screen()->size();
    ASSERT_NE(windowed, screen);
    for (int trip = 1; trip <= 50; ++trip) {
        SCOPED_TRACE(trip);
        player().setDisplaySize(kSizeFullScreen);
        ASSERT_TRUE(waitFor([&] { return host.size() == screen; }, 10000)) << host.width() << "x" << host.height();
        player().setDisplaySize(kSize100);
        ASSERT_TRUE(waitFor([&] { return host.size() == windowed && !host.isFullScreen(); }, 10000))
            << host.width() << "x" << host.height();
    }
    // Nothing comes after the last trip to change it again.
    QTest::qWait(1000);
    EXPECT_EQ(host.size(), windowed);
}

// The window's _NET_WM_STATE as the window manager holds it, read with xprop.
QString netWmState(const QWidget& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_STATE")});
    if (!xprop.waitForFinished(10000))
        return QStringLiteral("(xprop did not answer)");
    return QString::fromLatin1(xprop.readAllStandardOutput()).trimmed();
}

// Under a window manager (tests/desktop/under_window_manager.sh), full screen
// is the manager's own state, so that panels and taskbars stay below the
// window: set on entering, cleared on leaving. Regression: the window only
// took the screen's geometry, and icewm's taskbar covered the controls bar.
TEST_F(MediaPlayerWidgetTest, FullScreenIsTheWindowManagersStateAndShowsTheWholeControlsBar)
{
    if (test::onWayland() || qEnvironmentVariableIsEmpty("KINORU_WINDOW_MANAGER"))
        GTEST_SKIP() << "needs an X11 window manager: run through tests/desktop/under_window_manager.sh";
    player().setFileName(media.whiteCard(60));
    ASSERT_TRUE(waitFor([&] { return player().engine().isVideoShown(); }));
    const QRect screen = host.screen()->geometry();
    for (int trip = 1; trip <= 3; ++trip) {
        SCOPED_TRACE(trip);
        player().setDisplaySize(kSizeFullScreen);
        EXPECT_TRUE(waitFor([&] { return netWmState(host).contains(QLatin1String("_NET_WM_STATE_FULLSCREEN")); }, 10000))
            << netWmState(host).toStdString();
        ASSERT_TRUE(waitFor([&] { return host.geometry() == screen; }, 10000))
            << host.x() << "," << host.y() << " " << host.width() << "x" << host.height();

        // The controls come with the pointer's movement; all of the bar is on
        // the screen as it draws itself, nothing over its bottom.
        PlayerControlsBar* bar = player().controlsBar();
        player().engine().pause();
        for (int step = 0; step < 3 && !bar->isVisible(); ++step) {
            test::movePointerTo(player().renderView(), QPoint(screen.width() / 2 + 10 * step, screen.height() / 2));
            QTest::qWait(200);
        }
        ASSERT_TRUE(waitFor([&] { return bar->isVisible(); }, 5000));
        EXPECT_EQ(bar->mapToGlobal(QPoint(0, bar->height())).y(), screen.bottom() + 1);
        QTest::qWait(300);
        const QImage drawn = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = test::onScreen(bar);
        ASSERT_EQ(shown.size(), drawn.size());
        qsizetype differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += shown.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_LE(differing, drawn.width() * drawn.height() / 100) << "pixels of the bar not on the screen; " << netWmState(host).toStdString();
        const QString name = QStringLiteral("/playback-fullscreen-bar-%1-%2").arg(qEnvironmentVariable("KINORU_WINDOW_MANAGER")).arg(trip);
        shown.save(test::testOutputDir() + name + QStringLiteral(".png"));
        drawn.save(test::testOutputDir() + name + QStringLiteral("-drawn.png"));
        player().play();

        player().setDisplaySize(kSize100);
        EXPECT_TRUE(waitFor([&] { return !netWmState(host).contains(QLatin1String("_NET_WM_STATE_FULLSCREEN")); }, 10000))
            << netWmState(host).toStdString();
        ASSERT_TRUE(waitFor([&] { return host.size() == QSize(900, 700); }, 10000)) << host.width() << "x" << host.height();
    }
}

} // namespace
} // namespace kinoru
