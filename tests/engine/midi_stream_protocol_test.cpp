// libmpv playing MIDI files through Kinoru's own stream protocol, headless:
// the song plays to its end with its length, its sound reaches the output, and
// a file that cannot be synthesized ends in an error instead of a hang.
#include "fixtures/MidiFixture.h"
#include "fixtures/TestMedia.h"
#include "media/MidiFileReader.h"
#include "engine/MidiSongHandoff.h"
#include "engine/MidiStreamProtocol.h"
#include "engine/PlayableFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mpv/client.h>

namespace kinoru {
namespace {

struct Played {
    int endReason = -1;
    int endError = 0;
    double duration = -1;
};

class MidiStreamProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_mpv = mpv_create();
        ASSERT_NE(m_mpv, nullptr);
        const QByteArray out = QFile::encodeName(m_dir.filePath(QStringLiteral("out.pcm")));
        const std::pair<const char*, const char*> options[] = {
            {"config", "no"}, {"terminal", "no"}, {"vo", "null"}, {"ao", "pcm"},
            {"ao-pcm-file", out.constData()}, {"ao-pcm-waveheader", "no"}, {"audio-display", "no"},
        };
        for (const auto& [name, value] : options)
            ASSERT_EQ(mpv_set_option_string(m_mpv, name, value), 0) << name;
        ASSERT_EQ(mpv_initialize(m_mpv), 0);
        registerMidiProtocol(m_mpv, m_songs);
    }
    void TearDown() override { mpv_terminate_destroy(m_mpv); }

    Played play(const QString& path)
    {
        const QByteArray uri = midiStreamUri(path);
        const char* args[] = {"loadfile", uri.constData(), nullptr};
        Played played;
        if (mpv_command(m_mpv, args) < 0)
            return played;
        for (;;) {
            const mpv_event* e = mpv_wait_event(m_mpv, 30);
            if (e->event_id == MPV_EVENT_NONE) {
                ADD_FAILURE() << "no end of the file within 30 s";
                return played;
            }
            if (e->event_id == MPV_EVENT_FILE_LOADED)
                mpv_get_property(m_mpv, "duration", MPV_FORMAT_DOUBLE, &played.duration);
            if (e->event_id == MPV_EVENT_END_FILE) {
                const auto* end = static_cast<const mpv_event_end_file*>(e->data);
                played.endReason = end->reason;
                played.endError = end->error;
                return played;
            }
        }
    }

    QByteArray output() const
    {
        QFile f(m_dir.filePath(QStringLiteral("out.pcm")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    MidiSongHandoff m_songs;
    mpv_handle* m_mpv = nullptr;
};

TEST_F(MidiStreamProtocolTest, SongAndItsRmidWrapPlayToTheirEndWithTheirLength)
{
    // A name with the characters a URI must escape.
    const QString mid = m_dir.filePath(QStringLiteral("曲 100% #1?.mid"));
    const QString rmi = m_dir.filePath(QStringLiteral("wrapped.rmi"));
    ASSERT_TRUE(test::writeBytes(mid, test::melodySmf(3)));
    ASSERT_TRUE(test::writeBytes(rmi, test::rmidWrap(test::melodySmf(2))));
    const struct {
        QString path;
        double seconds;  // the song and its second of tail
    } cases[] = {{mid, 4.0}, {rmi, 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Played played = play(c.path);
        EXPECT_EQ(played.endReason, MPV_END_FILE_REASON_EOF) << mpv_error_string(played.endError);
        EXPECT_NEAR(played.duration, c.seconds, 0.05);
        // The sound reached the output (rewritten for each file): all of it, and not silence.
        const QByteArray pcm = output();
        EXPECT_GT(pcm.size(), qsizetype(c.seconds * 44100 * 4 * 0.95));
        qsizetype nonZero = 0;
        for (char b : pcm)
            nonZero += b != 0;
        EXPECT_GT(nonZero, pcm.size() / 4) << "the output is silent";
    }
}

TEST_F(MidiStreamProtocolTest, UnplayableMidiEndsInAnErrorNotAHang)
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.mid"));
    ASSERT_TRUE(test::writeBytes(broken, test::melodySmf(3).left(30)));
    const Played played = play(broken);
    EXPECT_EQ(played.endReason, MPV_END_FILE_REASON_ERROR);
    EXPECT_EQ(play(m_dir.filePath(QStringLiteral("missing.mid"))).endReason, MPV_END_FILE_REASON_ERROR);
}

// The player reads a MIDI file once, as it checks it, and the stream libmpv opens
// takes that song: the file is not read again, so a file gone by then still
// plays, the length its song had.
TEST_F(MidiStreamProtocolTest, StreamPlaysTheSongThePlayerReadWithoutReadingTheFileAgain)
{
    const QString mid = m_dir.filePath(QStringLiteral("once.mid"));
    ASSERT_TRUE(test::writeBytes(mid, test::melodySmf(2)));
    const PlayableFile file = classifyFile(mid);
    ASSERT_EQ(file.kind, PlayableFile::Kind::Midi);
    ASSERT_TRUE(file.song);
    m_songs.leave(midiStreamUri(file.nativePath), file.song);
    ASSERT_TRUE(QFile::remove(mid));
    const Played played = play(mid);
    EXPECT_EQ(played.endReason, MPV_END_FILE_REASON_EOF) << mpv_error_string(played.endError);
    EXPECT_NEAR(played.duration, 3.0, 0.05);
    // Taken by that stream: the next load of the path reads the file, which is gone.
    EXPECT_EQ(play(mid).endReason, MPV_END_FILE_REASON_ERROR);
}

} // namespace
} // namespace kinoru
