// MIDI files and media metafiles in the real player component (libmpv, Xvfb):
// each is one file for the player, plays to its end through every entry it
// names and raises the end of media exactly once; the automatic advance then
// moves to the next line. Media, metafiles and songs are made here.
#include "fixtures/PlaybackMedia.h"
#include "fixtures/ControlsBarParts.h"
#include "fixtures/MidiFixture.h"
#include "fixtures/NoMenu.h"
#include "fixtures/PlaylistRig.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlaybackControl.h"

#include <QAbstractSlider>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kLongWait = 30000;

std::string listed(const QList<int>& numbers)
{
    std::string text;
    for (int n : numbers)
        text += ' ' + std::to_string(n);
    return text;
}

class MetafileAndMidiPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(480, 360);
        player = new MediaPlayerWidget(&host);
        player->setGeometry(host.rect());
        control = std::make_unique<PlaybackControl>(*player, menu);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        player->setEndOfMediaHandler([this](qint32) { ++ends; });
        const test::ControlsBarParts parts(player->controlsBar());
        ASSERT_TRUE(parts.found());
        QObject::connect(parts.position, &QAbstractSlider::rangeChanged, &host, [this](int, int maximum) {
            if (maximum > 0)
                lengthsShown << maximum;
        });
        ASSERT_TRUE(QDir().mkpath(dir() + u"/sub"_s));
    }

    QString dir() const { return media.dir(); }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir() + u'/' + name;
        EXPECT_TRUE(test::writeBytes(path, bytes)) << name.toStdString();
        return path;
    }
    // A tone of its own for each name, so a metafile's entries are distinct files.
    QString tone(const QString& name, double seconds)
    {
        const QString path = dir() + u'/' + name;
        EXPECT_TRUE(test::writeWav(path, seconds)) << name.toStdString();
        return path;
    }

    // Plays the file and waits for its end; the seconds it took, or -1 when it did not end.
    double playToEnd(const QString& path)
    {
        ends = 0;
        lengthsShown.clear();
        QElapsedTimer clock;
        clock.start();
        player->setFileName(path);
        if (!QTest::qWaitFor([&] { return ends > 0 || !player->messageText().isEmpty(); }, kLongWait) || ends == 0)
            return -1;
        return clock.elapsed() / 1000.0;
    }

    test::PlaybackMedia media;
    QWidget host;
    MediaPlayerWidget* player = nullptr;
    test::NoMenu menu;
    std::unique_ptr<PlaybackControl> control;
    int ends = 0;
    QList<int> lengthsShown;  // the lengths in ms the position bar took, in turn, since the file was given
};

// Each kind plays every entry it names in turn, as one file: the time to its one
// end is at least the length of what it names, and after it nothing more comes.
TEST_F(MetafileAndMidiPlayback, EachKindPlaysEveryEntryToItsEndOnce)
{
    // Each tone of its own length: the bar takes a new length at each entry
    // even where one entry joins the next without the bar being cleared between.
    const QString a = tone(u"a.wav"_s, 0.4);
    const QString b = tone(u"sub/b.wav"_s, 0.5);
    const QString c = tone(u"c.wav"_s, 0.6);
    const QString longTone = tone(u"long.wav"_s, 8);
    const QByteArray fileUrl = QUrl::fromLocalFile(c).toEncoded();
    const QByteArray smf = test::melodySmf(0.5);

    struct Case {
        const char* kind;
        QString path;
        double atLeast;  // seconds of media it names
        qsizetype entries;  // the entries that play
    };
    const Case cases[] = {
        {"smf", write(u"song.mid"_s, smf), 0.5, 1},
        {"rmid", write(u"song.rmi"_s, test::rmidWrap(smf)), 0.5, 1},
        {"asx: relative, absolute and file:// refs",
         write(u"three.asx"_s, "<ASX version=\"3.0\"><Entry><Ref href=\"sub/b.wav\"/></Entry>"
                               "<entry><REF HREF=\"" + a.toUtf8() + "\"/></entry>"
                               "<ENTRY><ref href=\"" + fileUrl + "\"/></ENTRY></ASX>"),
         1.5, 3},
        {"wax: a fallback ref after a missing one",
         write(u"fallback.wax"_s, "<asx version=\"3.0\"><entry><ref href=\"missing.wav\"/><ref href=\"a.wav\"/></entry>"
                                  "<entry><ref href=\"c.wav\"/></entry></asx>"),
         1.0, 2},
        {"asx: an entryref chain",
         write(u"outer.asx"_s, "<asx version=\"3.0\"><entry><ref href=\"a.wav\"/></entry>"
                               "<entryref href=\"sub/inner.asx\"/></asx>"),
         0.9, 2},
        {"ram: comments and --stop--",
         write(u"list.ram"_s, "# a comment\n\na.wav\n" + QUrl::fromLocalFile(b).toEncoded()
                                  + "\n--stop--\nlong.wav\n"),
         0.9, 2},
        {"asf reference file: the second ref after a missing first",
         write(u"reference.asf"_s, "[Reference]\r\nRef1=" + QUrl::fromLocalFile(dir() + u"/none.wav"_s).toEncoded()
                                       + "\r\nRef2=" + fileUrl + "\r\n"),
         0.6, 1},
    };
    // The chain's inner file names its entry relative to its own folder.
    write(u"sub/inner.asx"_s, "<asx version=\"3.0\"><entry><ref href=\"b.wav\"/></entry></asx>");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const double took = playToEnd(c.path);
        ASSERT_GE(took, 0) << player->messageText().toStdString();
        EXPECT_GE(took, c.atLeast * 0.9) << "ended before everything it names had played";
        // Each entry it names loaded once, and nothing past the last (the 8 s tone
        // after the ram file's --stop--): read from the lengths the position bar
        // took in turn, not from the time taken, which grows with the machine's load.
        EXPECT_EQ(lengthsShown.size(), c.entries) << "lengths shown (ms):" << listed(lengthsShown);
        QTest::qWait(800);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(player->messageText().isEmpty()) << player->messageText().toStdString();
    }
    EXPECT_FALSE(longTone.isEmpty());
}

// A metafile none of whose entries plays is one unplayable file: its own name in
// the message, no end of media, and playing it again tries it again.
TEST_F(MetafileAndMidiPlayback, MetafileWithNothingPlayableFailsWithoutAnEnd)
{
    const QString cut = write(u"cut.mp3"_s, QByteArray(2000, '\x5a'));
    const QString broken = write(u"nothing.asx"_s, "<asx version=\"3.0\"><entry><ref href=\"missing.wav\"/>"
                                                   "<ref href=\"cut.mp3\"/></entry>"
                                                   "<entry><ref href=\"sub/gone.wav\"/></entry></asx>");
    const QString garbage = write(u"garbage.asx"_s, QByteArray("\x00\x01\x02\xff\xfe binary", 12));
    for (const QString& path : {broken, garbage}) {
        SCOPED_TRACE(path.toStdString());
        ends = 0;
        player->setFileName(path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player->messageText().isEmpty(); }, kLongWait));
        EXPECT_TRUE(player->messageText().contains(QFileInfo(path).fileName())) << player->messageText().toStdString();
        QTest::qWait(800);
        EXPECT_EQ(ends, 0);
        player->play();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !player->messageText().isEmpty(); }, kLongWait));
        EXPECT_EQ(ends, 0);
    }
    // The component stays usable.
    EXPECT_GE(playToEnd(tone(u"after.wav"_s, 0.3)), 0);
    EXPECT_FALSE(cut.isEmpty());
}

// The automatic advance runs through lines that are a metafile, a MIDI song and
// a plain file, one line each, and round to the first again.
TEST_F(MetafileAndMidiPlayback, AutomaticAdvanceMovesByLines)
{
    tone(u"a.wav"_s, 0.3);
    tone(u"c.wav"_s, 0.3);
    test::PlaylistParts<> parts(*control, *player);
    PlaylistStore& store = *parts.store;
    store.strFiles[1] = write(u"two.asx"_s, "<asx version=\"3.0\"><entry><ref href=\"a.wav\"/></entry>"
                                            "<entry><ref href=\"c.wav\"/></entry></asx>");
    store.strFiles[2] = write(u"song.mid"_s, test::melodySmf(0.4));
    store.strFiles[3] = write(u"list.ram"_s, "c.wav\n");
    store.strFiles[4] = tone(u"plain.wav"_s, 0.3);
    store.lngFileCount = 4;
    parts.advanceAtEachEnd(*player);
    parts.navigation.PlayNext();
    ASSERT_TRUE(QTest::qWaitFor([&] { return parts.endedAt.size() == 5; }, kLongWait)) << parts.endedAt.size();
    player->close();
    QTest::qWait(300);
    EXPECT_EQ(parts.endedAt, (QList<qint32>{1, 2, 3, 4, 1}));
    EXPECT_TRUE(player->messageText().isEmpty()) << player->messageText().toStdString();
}

} // namespace
} // namespace kinoru
