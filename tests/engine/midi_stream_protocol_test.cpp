// libmpv playing MIDI files through Kinoru's own stream protocol, headless:
// the song plays to its end with its length, its sound reaches the output, and
// a file that cannot be synthesized ends in an error instead of a hang, and
// leaves why for the player to show.
#include "fixtures/MidiFixture.h"
#include "fixtures/TestMedia.h"
#include "media/MidiFileReader.h"
#include "engine/MidiStreamFailures.h"
#include "engine/MidiStreamProtocol.h"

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
        registerMidiProtocol(m_mpv, m_failures);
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
    MidiStreamFailures m_failures;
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

// libmpv learns only that such a stream cannot be opened; the player shows the
// reason the stream left, once, by the file's name.
TEST_F(MidiStreamProtocolTest, UnplayableMidiEndsInAnErrorAndLeavesWhy)
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.mid"));
    ASSERT_TRUE(test::writeBytes(broken, test::melodySmf(3).left(30)));
    const struct {
        QString path;
        const char* name;
    } cases[] = {{broken, "broken.mid"}, {m_dir.filePath(QStringLiteral("missing.mid")), "missing.mid"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play(c.path).endReason, MPV_END_FILE_REASON_ERROR);
        const QString reason = m_failures.take(midiStreamUri(c.path));
        EXPECT_TRUE(reason.startsWith(QStringLiteral("MIDI ファイル「%1」を再生できません: ").arg(QString::fromLatin1(c.name))))
            << reason.toStdString();
        EXPECT_TRUE(m_failures.take(midiStreamUri(c.path)).isEmpty()) << "taken twice";
    }
    // A song that plays leaves nothing.
    const QString good = m_dir.filePath(QStringLiteral("good.mid"));
    ASSERT_TRUE(test::writeBytes(good, test::melodySmf(1)));
    EXPECT_EQ(play(good).endReason, MPV_END_FILE_REASON_EOF);
    EXPECT_TRUE(m_failures.take(midiStreamUri(good)).isEmpty());
}

} // namespace
} // namespace kinoru
