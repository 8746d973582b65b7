// A metafile read on the worker thread, in the real player component (libmpv,
// Xvfb). The reader is held at a gate the test opens, so a read lasts exactly
// as long as a case needs: meanwhile the window answers, the area says what is
// being read, the file counts as opening, and a new file, stop, close or the
// player going away cancel the read.
#include "fixtures/PlaybackMedia.h"
#include "fixtures/MidiFixture.h"
#include "fixtures/NoMenu.h"
#include "fixtures/PlaylistRig.h"
#include "media/MetafileBudget.h"
#include "media/MetafileReader.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlaybackControl.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kLongWait = 30000;

// Holds every read of a file whose name has "slow" in it until released. A
// held read gives up when cancelled, unless its name has "stubborn" in it; a
// read never released goes on after 20 s (so a broken cancel fails the test
// instead of hanging it).
class ReaderGate {
public:
    MetafileLoad::Reader reader()
    {
        return [this](const QString& path, MetafileBudget& budget) {
            if (path.contains(u"slow"_s))
                hold(path, budget);
            // A stubborn read does not stop when cancelled, and brings its entries.
            if (path.contains(u"stubborn"_s))
                return readMetafile(path);
            return readMetafile(path, budget);
        };
    }
    void release(const QString& name)
    {
        std::lock_guard lock(m_mutex);
        m_released.append(name);
        m_changed.notify_all();
    }

    std::atomic<int> started{0};
    std::atomic<int> cancelled{0};
    std::atomic<int> returned{0};  // held reads let through, by release or by the 20 s

private:
    void hold(const QString& path, const MetafileBudget& budget)
    {
        ++started;
        const bool stubborn = path.contains(u"stubborn"_s);
        std::unique_lock lock(m_mutex);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!isReleased(path) && std::chrono::steady_clock::now() < giveUp) {
            if (!stubborn) {
                try {
                    budget.checkCancelled();
                } catch (const MetafileReadCancelled&) {
                    ++cancelled;
                    throw;
                }
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(1));
        }
        ++returned;
    }
    bool isReleased(const QString& path) const
    {
        for (const QString& name : m_released) {
            if (path.endsWith(name))
                return true;
        }
        return false;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_released;
};

class MetafileLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(480, 360);
        player = new MediaPlayerWidget(&host, &mpvApi, gate.reader());
        player->setGeometry(host.rect());
        control = std::make_unique<PlaybackControl>(*player, menu);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        player->setEndOfMediaHandler([this](qint32) { ++ends; });
        short1 = media.wav(0.3);
    }

    // A metafile naming the files, one entry each.
    QString asx(const QString& name, const QStringList& files)
    {
        QByteArray bytes = "<asx version=\"3.0\">";
        for (const QString& file : files)
            bytes += "<entry><ref href=\"" + file.toUtf8() + "\"/></entry>";
        const QString path = media.dir() + u'/' + name;
        EXPECT_TRUE(test::writeBytes(path, bytes + "</asx>"));
        return path;
    }
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kLongWait); }
    // A read of a slow file has reached the gate.
    bool readStarted(int count) { return waitFor([&] { return gate.started >= count; }); }

    test::PlaybackMedia media;
    ReaderGate gate;  // outlives the player, whose worker may still be in it
    QWidget host;
    MediaPlayerWidget* player = nullptr;
    test::NoMenu menu;
    std::unique_ptr<PlaybackControl> control;
    QString short1;
    int ends = 0;
};

// While the read is held, the event loop turns, the player's area shows which
// file is being read (white text on the black area), nothing has failed or
// ended, and the file counts as playing; released, it plays to its one end.
TEST_F(MetafileLoadTest, WhileItReadsTheWindowAnswersAndSaysSo)
{
    const QString path = asx(u"slow-list.asx"_s, {short1});
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QSignalSpy failures(player, &MediaPlayerWidget::failed);

    player->setFileName(path);
    player->play();
    ASSERT_TRUE(readStarted(1));
    ASSERT_TRUE(waitFor([&] { return !player->noticeText().isEmpty(); }));
    EXPECT_EQ(player->noticeText(), u"「slow-list.asx」を読み込んでいます…"_s);
    EXPECT_TRUE(player->messageText().isEmpty()) << "a notice is no failure's message";
    // The notice is drawn first: its first paint may load a font (a CJK
    // fallback takes long under the sanitizers), which is no part of the read.
    const QImage area = player->grab().toImage();
    int light = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x)
            light += qGray(area.pixel(x, y)) > 128;
    }
    EXPECT_GT(light, 50) << "the notice is not to be seen";

    const int ticksBefore = ticks;
    QTest::qWait(500);
    EXPECT_GE(ticks - ticksBefore, 10) << "the GUI thread was held during the read";
    EXPECT_EQ(player->engine().state(), PlaybackEngine::PlaybackState::Playing);
    EXPECT_EQ(failures.size(), 0);
    EXPECT_EQ(ends, 0);

    gate.release(u"slow-list.asx"_s);
    ASSERT_TRUE(waitFor([&] { return ends > 0; }));
    EXPECT_TRUE(player->noticeText().isEmpty());
    EXPECT_TRUE(player->messageText().isEmpty()) << player->messageText().toStdString();
    QTest::qWait(500);
    EXPECT_EQ(ends, 1);
}

// Each way of leaving a metafile being read cancels the read (the reader sees
// its flag, the gate is never opened), and nothing of it comes back.
TEST_F(MetafileLoadTest, NewFileStopCloseAndGoingAwayCancelTheRead)
{
    enum class Leave { NewFile, NewMetafile, Stop, Close, Destroy };
    const struct {
        const char* name;
        Leave leave;
    } cases[] = {
        {"a new file given", Leave::NewFile},
        {"a new metafile given", Leave::NewMetafile},
        {"stop", Leave::Stop},
        {"close", Leave::Close},
        {"the player going away", Leave::Destroy},
    };
    const QString slow = asx(u"slow-cancel.asx"_s, {short1});
    const QString quick = asx(u"quick.asx"_s, {short1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int cancelledBefore = gate.cancelled;
        const int startedBefore = gate.started;
        ends = 0;
        player->setFileName(slow);
        player->play();
        ASSERT_TRUE(readStarted(startedBefore + 1));
        switch (c.leave) {
        case Leave::NewFile: player->setFileName(short1); break;
        case Leave::NewMetafile: player->setFileName(quick); break;
        case Leave::Stop: player->stop(); break;
        case Leave::Close: player->close(); break;
        case Leave::Destroy: delete player; player = nullptr; break;
        }
        if (c.leave == Leave::Destroy) {
            // The worker is done by the time the player is gone.
            EXPECT_EQ(gate.cancelled, cancelledBefore + 1);
            EXPECT_EQ(gate.returned, 0);
            break;
        }
        player->play();
        ASSERT_TRUE(waitFor([&] { return gate.cancelled == cancelledBefore + 1; }));
        EXPECT_TRUE(player->noticeText().isEmpty());
        if (c.leave == Leave::NewFile || c.leave == Leave::NewMetafile) {
            EXPECT_TRUE(waitFor([&] { return ends == 1; }));
        } else if (c.leave == Leave::Stop) {
            // Stopped, it keeps the metafile: play reads it again from the start.
            EXPECT_TRUE(readStarted(startedBefore + 2));
            EXPECT_EQ(player->engine().state(), PlaybackEngine::PlaybackState::Playing);
            player->stop();
            EXPECT_EQ(player->engine().state(), PlaybackEngine::PlaybackState::Stopped);
            EXPECT_TRUE(waitFor([&] { return gate.cancelled == cancelledBefore + 2; }));
        } else {
            QTest::qWait(300);
            EXPECT_EQ(gate.started, startedBefore + 1) << "play after close opened something";
        }
        QTest::qWait(300);
        EXPECT_TRUE(player->messageText().isEmpty()) << player->messageText().toStdString();
        EXPECT_EQ(gate.returned, 0);
        player->close();
    }
    EXPECT_EQ(player, nullptr);
}

// A read that finishes after another one began (it would not stop when
// cancelled) is dropped: what it found never plays, and the player still
// waits for the read asked last.
TEST_F(MetafileLoadTest, ResultOfAReadGivenUpIsDropped)
{
    const QString stale = asx(u"slow-stubborn.asx"_s, {media.wav(8)});
    const QString wanted = asx(u"slow-wanted.asx"_s, {short1});
    player->setFileName(stale);
    player->play();
    ASSERT_TRUE(readStarted(1));
    player->setFileName(wanted);
    player->play();
    gate.release(u"slow-stubborn.asx"_s);
    ASSERT_TRUE(waitFor([&] { return gate.started == 2; })) << "the second read never began";
    QTest::qWait(800);
    EXPECT_LT(player->engine().position(), 0) << "the stale read's entry was opened";
    EXPECT_EQ(player->noticeText(), u"「slow-wanted.asx」を読み込んでいます…"_s);

    gate.release(u"slow-wanted.asx"_s);
    ASSERT_TRUE(waitFor([&] { return ends > 0; }));
    EXPECT_EQ(ends, 1);
}

// The automatic advance reaching a metafile waits while it is read, without a
// failure; a read that fails then fails as a file does, with the reader's message.
TEST_F(MetafileLoadTest, AdvanceWaitsForTheReadAndAFailedReadFailsAfterIt)
{
    test::PlaylistParts<> parts(*control, *player);
    PlaylistStore& store = *parts.store;
    const QList<qint32>& endedAt = parts.endedAt;
    store.strFiles[1] = short1;
    store.strFiles[2] = asx(u"slow-line.asx"_s, {media.wav(0.4)});
    store.strFiles[3] = media.dir() + u"/slow-broken.asx"_s;
    ASSERT_TRUE(test::writeBytes(store.strFiles[3], "<asx version=\"3.0\"><entry><ref href=\"x.wav\"/></entry"));
    store.lngFileCount = 3;
    parts.advanceAtEachEnd(*player);
    QSignalSpy failures(player, &MediaPlayerWidget::failed);

    parts.navigation.PlayNext();
    ASSERT_TRUE(waitFor([&] { return endedAt.size() == 1 && gate.started == 1; }));
    QTest::qWait(1500);
    EXPECT_EQ(endedAt, QList<qint32>{1});
    EXPECT_EQ(store.lngNowIndex, 2);
    EXPECT_EQ(failures.size(), 0);
    EXPECT_FALSE(player->noticeText().isEmpty());

    gate.release(u"slow-line.asx"_s);
    ASSERT_TRUE(waitFor([&] { return endedAt.size() == 2 && gate.started == 2; }));
    EXPECT_EQ(store.lngNowIndex, 3);
    QTest::qWait(800);
    EXPECT_EQ(failures.size(), 0) << "a metafile still being read failed";

    gate.release(u"slow-broken.asx"_s);
    ASSERT_TRUE(waitFor([&] { return failures.size() == 1; }));
    EXPECT_TRUE(player->messageText().contains(u"slow-broken.asx"_s)) << player->messageText().toStdString();
    EXPECT_TRUE(player->noticeText().isEmpty());
    player->close();
}

} // namespace
} // namespace kinoru
