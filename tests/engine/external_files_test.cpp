// The subtitles beside a media file: found by their names alone, and loaded by
// libmpv with its own folder search off.
#include "fixtures/NativeFiles.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/TestMedia.h"
#include "platform/NativePath.h"
#include "common/ErrorReporter.h"
#include "engine/ExternalFiles.h"
#include "engine/MpvApi.h"
#include "engine/MpvNames.h"
#include "engine/MpvSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mpv/client.h>
#include <sys/stat.h>

namespace kinoru {
namespace {

// Builds small folders of files and compares, in order, the subtitle paths that
// externalSubtitleFiles gives for a media path. The name tests need only empty files, links and a
// folder. The last test plays a real clip through MpvSession: once the file has loaded, its event
// handler sends the commands from subtitleAddCommands, and the test runs the event loop until both
// are answered. It then reads libmpv's track list to see what was added and which one is shown.
class ExternalFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Runs while dir still exists, so its path is still valid here; QTemporaryDir's own removal
    // comes afterwards. The tree is named by native bytes because one test makes names that are
    // not UTF-8.
    ~ExternalFilesTest() override { test::removeNativeTree(toNativePath(dir.path())); }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    // A failed assertion returns from this helper only: the failure is recorded, but the calling
    // test goes on.
    void touch(const QString& name) const { ASSERT_TRUE(test::touchNative(toNativePath(path(name)))); }
    std::vector<QString> found(const QString& media) const { return externalSubtitleFiles(path(media)); }
    std::vector<QString> paths(std::initializer_list<QString> names) const
    {
        std::vector<QString> out;
        for (const QString& n : names)
            out.push_back(path(n));
        return out;
    }
};

TEST_F(ExternalFilesTest, FindsTheSameNamedSubtitlesAndNothingElse)
{
    // Near misses stand beside the matches: movies.srt only begins alike, movie.en.srt has a
    // longer stem, and Movie.ssa differs in case. The extension's case does not matter, so
    // movie.ASS counts.
    for (const char* name : {"movie.mpg", "movie.srt", "movie.ASS", "movie.vtt.txt", "movie.en.srt", "movies.srt",
                             "Movie.ssa", "other.srt", "noext", "noext.sub", "voice.mp3", "voice.lrc"})
        touch(QString::fromLatin1(name));
    ASSERT_EQ(::mkdir(toNativePath(path("movie.vtt")).constData(), 0755), 0);  // a folder, not a file
    // The target is relative to the link's own folder, so this one leads to a real file and is
    // listed under the link's name.
    ASSERT_EQ(::symlink("movie.srt", toNativePath(path("movie.smi")).constData()), 0);
    // symlink succeeds although gone.srt does not exist; the dangling link must not be listed.
    ASSERT_EQ(::symlink("gone.srt", toNativePath(path("movie.sup")).constData()), 0);

    // The order is part of the expectation, and it is not alphabetical: srt, ASS, smi.
    EXPECT_EQ(found("movie.mpg"), paths({"movie.srt", "movie.ASS", "movie.smi"}));
    EXPECT_EQ(found("noext"), paths({"noext.sub"}));
    EXPECT_EQ(found("voice.mp3"), paths({"voice.lrc"}));
    EXPECT_EQ(found("absent.avi"), std::vector<QString>{});
}

TEST_F(ExternalFilesTest, AnIdxTakesItsSubAndTheMediaIsNeverItsOwnSubtitle)
{
    for (const char* name : {"film.idx", "film.sub", "dvd.sub", "track.srt"})
        touch(QString::fromLatin1(name));
    // film.mpg was never created, so the media file itself need not exist. film.sub also matches
    // by name but is left out because film.idx stands for the pair.
    EXPECT_EQ(found("film.mpg"), paths({"film.idx"}));
    EXPECT_EQ(found("dvd.sub"), std::vector<QString>{});  // an MPEG file named .sub
    EXPECT_EQ(found("track.srt"), std::vector<QString>{});
}

TEST_F(ExternalFilesTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    const QByteArray folder = toNativePath(dir.path());
    // 0x83 cannot begin a UTF-8 sequence, so the names are put together as bytes and not as a
    // QString.
    ASSERT_TRUE(test::touchNative(folder + "/\x83\x65\x83\x58\x83\x67.mpg"));
    ASSERT_TRUE(test::touchNative(folder + "/\x83\x65\x83\x58\x83\x67.srt"));
    const std::vector<QString> subs = externalSubtitleFiles(fromNativePath(folder + "/\x83\x65\x83\x58\x83\x67.mpg"));
    ASSERT_EQ(subs.size(), 1u);
    // Compared as bytes, which shows that the name survives the way into QString and back.
    EXPECT_EQ(toNativePath(subs.front()), folder + "/\x83\x65\x83\x58\x83\x67.srt");
}

// With libmpv's own search off, a same-named .srt is still loaded (added when the
// file has loaded, as the player does) and libmpv never lists the folder.
TEST_F(ExternalFilesTest, LibmpvLoadsTheSameNamedSubtitleWithoutListingTheFolder)
{
    const QString media = path("clip.mpg");
    ASSERT_TRUE(test::makeVideo(media, 0.5, 64, 48));
    {
        // The inner scope closes the file, so its text is on disk before libmpv opens it.
        QFile srt(path("clip.srt"));
        ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
        srt.write("1\n00:00:00,000 --> 00:00:05,000\nこんにちは\n");
    }
    {
        QFile vtt(path("clip.vtt"));  // a second one, offered but not shown
        ASSERT_TRUE(vtt.open(QIODevice::WriteOnly));
        vtt.write("WEBVTT\n\n00:00.000 --> 00:05.000\nhello\n");
    }
    bool loaded = false;
    bool listed = false;
    int replies = 0;
    // The handler needs the session, which does not exist yet while the handler is being written;
    // the pointer is set before loadfile is sent, so it is valid by the time a file loads.
    MpvSession* session = nullptr;
    struct : ErrorReporter {
        void report(const QString&, const QString& message) override { ADD_FAILURE() << message.toStdString(); }
    } reporter;
    MpvSession owned(mpvApi(), [&](const mpv_event& e) {
        if (e.event_id == MPV_EVENT_LOG_MESSAGE) {
            const auto* m = static_cast<const mpv_event_log_message*>(e.data);
            listed = listed || QByteArray(m->text).contains("Loading external files");
        } else if (e.event_id == MPV_EVENT_FILE_LOADED) {
            for (const QList<QByteArray>& add : subtitleAddCommands(media))
                session->commandAsync(add, 7);
        } else if (e.event_id == MPV_EVENT_COMMAND_REPLY && e.reply_userdata == 7) {
            // A failed assertion leaves the handler only. That reply is then not counted, and the
            // wait below runs to its deadline.
            ASSERT_GE(e.error, 0);
            loaded = ++replies == 2;
        }
    }, reporter);
    session = &owned;
    // Must come before the load: without it libmpv sends no log messages, and listed would stay
    // false whatever happened.
    ASSERT_EQ(mpv_request_log_messages(session->handle(), "v"), 0);
    mpv_set_property_string(session->handle(), "vo", "null");
    mpv_set_property_string(session->handle(), "ao", "null");
    session->commandAsync({mpv::kLoadfile, toNativePath(media), mpv::kReplace});
    const QDeadlineTimer deadline(10000);
    while (!loaded && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(loaded);

    mpv_node tracks{};
    ASSERT_EQ(mpv_get_property(session->handle(), "track-list", MPV_FORMAT_NODE, &tracks), 0);
    QStringList subs;
    for (int i = 0; i < tracks.u.list->num; ++i) {
        const mpv_node_list* t = tracks.u.list->values[i].u.list;
        QString type, file;
        bool external = false, selected = false;
        for (int k = 0; k < t->num; ++k) {
            const QByteArray key = t->keys[k];
            if (key == "type")
                type = QString::fromUtf8(t->values[k].u.string);
            else if (key == "external-filename")
                file = fromNativePath(t->values[k].u.string);
            else if (key == "external")
                external = t->values[k].u.flag;
            else if (key == "selected")
                selected = t->values[k].u.flag;
        }
        if (type == "sub")
            subs << QStringLiteral("%1 %2 %3").arg(file).arg(external).arg(selected);
    }
    // Frees the strings and lists inside the node; what the test needs has been copied into subs
    // by now.
    mpv_free_node_contents(&tracks);
    subs.sort();  // the adds run side by side in libmpv and may finish in either order
    EXPECT_EQ(subs, QStringList({path("clip.srt") + " 1 1", path("clip.vtt") + " 1 0"}));
    EXPECT_FALSE(listed);
}

} // namespace
} // namespace kinoru
