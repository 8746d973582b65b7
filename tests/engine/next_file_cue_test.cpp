// The file cued behind the current one, as libmpv is given it: a playable
// file is queued behind the current one, and nothing else is, a metafile least
// of all (its entries play one after another once the advance reaches it, and
// libmpv must never expand it on its own). A MIDI song is cued by its head: its
// stream reads and parses it, off the GUI thread. The verdict on a path is
// kept until another path is asked for.
#include "fixtures/PlaybackMedia.h"
#include "fixtures/MidiFixture.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/TestMedia.h"
#include "engine/MidiStreamProtocol.h"
#include "engine/MpvApi.h"
#include "engine/NextFileCue.h"
#include "engine/PlaybackEngine.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <mpv/client.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

// Every command sent to libmpv, its arguments joined by spaces; a plain function
// in libmpv's table has no state of its own.
QStringList g_commands;

int recordingCommandAsync(mpv_handle* mpv, uint64_t reply, const char** args)
{
    QStringList words;
    for (const char** arg = args; *arg; ++arg)
        words << QString::fromUtf8(*arg);
    g_commands << words.join(u' ');
    return mpvApi().command_async(mpv, reply, args);
}

const MpvApi& recordingApi()
{
    static const MpvApi api = [] {
        MpvApi a = mpvApi();
        a.command_async = &recordingCommandAsync;
        return a;
    }();
    return api;
}

TEST(NextFileCue, OnlyAPlayableFileIsQueuedBehindTheCurrentOne)
{
    test::PlaybackMedia media;
    const QString current = media.wav(20);
    const QString next = media.dir() + u"/next.wav"_s;
    ASSERT_TRUE(test::writeWav(next, 1));
    const QString asx = media.dir() + u"/list.asx"_s;
    ASSERT_TRUE(test::writeBytes(asx, "<asx version=\"3.0\"><entry><ref href=\"next.wav\"/></entry></asx>"));
    const QString ram = media.dir() + u"/list.ram"_s;
    ASSERT_TRUE(test::writeBytes(ram, "next.wav\n"));
    ASSERT_TRUE(QDir(media.dir()).mkdir(u"folder"_s));
    const QString brokenSong = media.dir() + u"/broken.mid"_s;
    ASSERT_TRUE(test::writeBytes(brokenSong, test::melodySmf(3).left(30)));
    struct Row {
        const char* what;
        QString cue;
        bool queued;
        QString queuedAs = {};  // what libmpv is given, when not the path itself
    };
    const Row rows[] = {
        {"a sound file", next, true},
        {"a MIDI song that only its stream finds broken", brokenSong, true, QString::fromUtf8(midiStreamUri(brokenSong))},
        {"an ASX metafile", asx, false},
        {"a RAM metafile", ram, false},
        {"a missing file", media.dir() + u"/missing.wav"_s, false},
        {"a folder", media.dir() + u"/folder"_s, false},
        {"nothing", QString(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlaybackEngine engine(&recordingApi);
        engine.drawingReady();
        engine.give(current);
        engine.play();
        g_commands.clear();
        engine.cueNext(row.cue);
        QStringList appended;
        for (const QString& command : g_commands) {
            if (command.startsWith(u"loadfile ") && command.endsWith(u" append"))
                appended << command;
        }
        const QString given = row.queuedAs.isEmpty() ? row.cue : row.queuedAs;
        EXPECT_EQ(appended, row.queued ? QStringList{u"loadfile "_s + given + u" append"_s} : QStringList());
        engine.close();
    }
}

TEST(NextFileCue, VerdictOnThePathAskedLastIsKept)
{
    test::PlaybackMedia media;
    const QString a = media.dir() + u"/a.wav"_s;
    const QString b = media.dir() + u"/b.wav"_s;
    ASSERT_TRUE(test::writeWav(a, 0.5));
    ASSERT_TRUE(test::writeWav(b, 0.5));
    NextFileCue cue;
    EXPECT_EQ(cue.check(a).path, a);
    // An import tells the same cue at every file it adds: the file is not looked at again.
    ASSERT_TRUE(QFile::remove(a));
    EXPECT_EQ(cue.check(a).path, a);
    EXPECT_EQ(cue.file().path, a);
    // Another path is looked at, and so is the first one when it is asked for again.
    EXPECT_EQ(cue.check(b).path, b);
    EXPECT_TRUE(cue.check(a).path.isEmpty());
    EXPECT_TRUE(cue.file().path.isEmpty());
}

} // namespace
} // namespace kinoru
