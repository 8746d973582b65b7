// A long run in the real window: a folder of 200 short files, added through the
// folder browser, played through twice by automatic advance alone. The second
// pass must not grow the resident memory by 10 MB over the first, and no advance
// may stall. The measured figures go to the test's output and its XML record.
#include "fixtures/FolderBrowserDriver.h"
#include "fixtures/ModalDriver.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "playback/MediaPlayerWidget.h"
#include "playlist/PlaylistStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kFileCount = 200;
constexpr double kClipSeconds = 0.2;
constexpr int kWait = 30000;          // generous: CI may have two loaded cores
constexpr int kStallBound = 20000;    // an advance slower than this is a stall
constexpr qint64 kGrowthBound = 10 * 1024;  // kB

// Resident memory of this process in kB, from /proc/self/status; -1 when unreadable.
qint64 residentKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

struct PassFigures {
    qint64 rssAtEndKb = 0;
    std::vector<qint64> intervalsMs;  // from one entry's start to the next's
};

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

class Soak : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        const QString folder = mediaFolder();
        ASSERT_TRUE(QDir().mkpath(folder));
        // One short video and one short sound, made once and copied: the list
        // alternates them, so the picture appears and goes on every advance.
        const QString video = s_media->filePath(u"source.mpg"_s);
        const QString sound = s_media->filePath(u"source.mp3"_s);
        ASSERT_TRUE(test::makeVideo(video, kClipSeconds, 160, 120));
        ASSERT_TRUE(test::runFfmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s,
                                     u"sine=frequency=550:duration=%1"_s.arg(kClipSeconds), u"-c:a"_s,
                                     u"libmp3lame"_s, sound}));
        for (int i = 1; i <= kFileCount; ++i) {
            const QString name = u"%1/clip%2.%3"_s.arg(folder).arg(i, 3, 10, QChar(u'0'))
                                     .arg(i % 2 ? u"mpg"_s : u"mp3"_s);
            ASSERT_TRUE(QFile::copy(i % 2 ? video : sound, name)) << name.toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }
    static QString mediaFolder() { return QDir(s_media->path()).canonicalPath() + u"/soak"_s; }

    void SetUp() override
    {
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        activate();
    }
    void activate()
    {
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), kWait));
    }

    Form1& form() { return app.form(); }
    PlaylistStore& store() { return app.store(); }

    // Plays through the whole list once, from entry 1 playing until entry 1 starts again.
    void playOnePass(PassFigures& pass)
    {
        QElapsedTimer sinceLast;
        sinceLast.start();
        for (int step = 1; step <= kFileCount; ++step) {
            const int next = step % kFileCount + 1;
            ASSERT_TRUE(QTest::qWaitFor([&] { return store().lngNowIndex == next; }, kStallBound))
                << "no advance from entry " << step << " within " << kStallBound << " ms; now at "
                << store().lngNowIndex;
            pass.intervalsMs.push_back(sinceLast.restart());
        }
        pass.rssAtEndKb = residentKb();
    }

    static QTemporaryDir* s_media;
    Composition app;
};

QTemporaryDir* Soak::s_media = nullptr;

TEST_F(Soak, TwoPassesOfAutomaticAdvanceWithoutGrowthOrStall)
{
    // The folder through the folder browser (Ctrl+G), as a user adds it.
    test::chooseFolderWhenAsked(mediaFolder());
    activate();
    QTest::keyClick(form().windowHandle(), Qt::Key_G, Qt::ControlModifier);
    QListView* list = form().List1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == kFileCount; }, kWait))
        << list->model()->rowCount();
    EXPECT_EQ(list->model()->index(kFileCount - 1, 0).data().toString(), u"200  clip200.mp3"_s);

    // The first line, double-clicked; from then on only the ends of the files move on.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(store().lngNowIndex, 1);
    MediaPlayerWidget& player = form().MediaPlayer1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.engine().position() >= 0; }, kWait));
    const qint64 rssStart = residentKb();
    ASSERT_GT(rssStart, 0);

    PassFigures pass1;
    PassFigures pass2;
    playOnePass(pass1);
    if (HasFatalFailure())
        return;
    playOnePass(pass2);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(player.messageText().isEmpty()) << player.messageText().toStdString();

    const qint64 growth = pass2.rssAtEndKb - pass1.rssAtEndKb;
    const auto maxOf = [](const PassFigures& p) { return *std::max_element(p.intervalsMs.begin(), p.intervalsMs.end()); };
    std::printf("soak: %d files of %.1f s, twice around\n"
                "soak: VmRSS at start %lld kB, after pass 1 %lld kB, after pass 2 %lld kB, growth %lld kB\n"
                "soak: advance interval pass 1 median %lld ms max %lld ms; pass 2 median %lld ms max %lld ms\n",
                kFileCount, kClipSeconds, rssStart, pass1.rssAtEndKb, pass2.rssAtEndKb, growth,
                median(pass1.intervalsMs), maxOf(pass1), median(pass2.intervalsMs),
                maxOf(pass2));
    RecordProperty("rss_start_kb", int(rssStart));
    RecordProperty("rss_after_pass1_kb", int(pass1.rssAtEndKb));
    RecordProperty("rss_after_pass2_kb", int(pass2.rssAtEndKb));
    RecordProperty("median_interval_ms", int(median(pass2.intervalsMs)));
    RecordProperty("max_interval_ms", int(std::max(maxOf(pass1), maxOf(pass2))));

#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory in its quarantine (up to 256 MB) and
    // fills it over both passes, so resident memory says nothing of growth here:
    // this build checks leaks through LeakSanitizer, the normal build the bound.
    std::printf("soak: growth bound not checked under AddressSanitizer\n");
#else
    EXPECT_LT(growth, kGrowthBound) << "resident memory grew by " << growth << " kB in the second pass";
#endif
}

} // namespace
} // namespace kinoru
