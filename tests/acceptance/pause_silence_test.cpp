// The pause as heard: a private PulseAudio server whose only output is a null
// sink, its monitor recorded while a tone plays, while it is paused and after it
// goes on. Paused, the sink hears nothing; played and resumed, it hears the tone.
#include "fixtures/TestMedia.h"
#include "playback/MediaPlayerWidget.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
using State = PlaybackEngine::PlaybackState;

constexpr int kTimeoutMs = 30000;
// What has been given to the sound server before a pause may still be heard for
// a moment after it: this much is let go before listening.
constexpr int kDrainMs = 500;

// Runs a sound server's tool with its output let go; true when it exits 0.
bool runQuietly(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class PauseSilence : public ::testing::Test {
protected:
    // A sound server of the test's own, started before libmpv looks for one.
    static void SetUpTestSuite()
    {
        s_runtime = new QTemporaryDir;
        const QString runtime = s_runtime->path() + u"/runtime"_s;
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        qputenv("PULSE_SERVER", ("unix:" + runtime + u"/pulse/native"_s).toLocal8Bit());
        s_server = new QProcess;
        s_server->setStandardOutputFile(QProcess::nullDevice());
        s_server->setStandardErrorFile(QProcess::nullDevice());
        s_server->start(u"pulseaudio"_s, {u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s,
                                          u"--log-target=stderr"_s, u"--log-level=error"_s, u"-L"_s,
                                          u"module-native-protocol-unix"_s, u"-L"_s,
                                          u"module-null-sink sink_name=capture rate=44100 channels=2"_s});
        if (!s_server->waitForStarted(5000))
            return;
        for (int i = 0; i < 50 && !s_ready; ++i) {
            s_ready = runQuietly(u"pactl"_s, {u"info"_s});
            if (!s_ready)
                QTest::qWait(100);
        }
        s_ready = s_ready && runQuietly(u"pactl"_s, {u"set-default-sink"_s, u"capture"_s});
    }
    static void TearDownTestSuite()
    {
        if (s_server) {
            s_server->kill();
            s_server->waitForFinished(5000);
        }
        delete s_server;
        delete s_runtime;
        s_server = nullptr;
        s_runtime = nullptr;
    }

    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "PulseAudio (pulseaudio, pactl) did not start: the null sink cannot be heard";
        recorder.start(u"parec"_s, {u"-d"_s, u"capture.monitor"_s, u"--raw"_s, u"--format=s16le"_s,
                                    u"--rate=44100"_s, u"--channels=2"_s, u"--latency-msec=20"_s});
        ASSERT_TRUE(recorder.waitForStarted(5000));
        host.resize(320, 240);
        player->setGeometry(host.rect());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    void TearDown() override
    {
        recorder.kill();
        recorder.waitForFinished(5000);
    }

    // The loudest sample the sink heard over this long, from now on.
    int peakOver(int ms)
    {
        recorder.readAll();
        QTest::qWait(ms);
        const QByteArray heard = recorder.readAll();
        int peak = 0;
        for (qsizetype i = 0; i + 1 < heard.size(); i += 2) {
            const auto sample = qint16(quint8(heard[i]) | (quint8(heard[i + 1]) << 8));
            peak = std::max(peak, std::abs(int(sample)));
        }
        return peak;
    }

    inline static QTemporaryDir* s_runtime = nullptr;
    inline static QProcess* s_server = nullptr;
    inline static bool s_ready = false;
    QTemporaryDir media;
    QProcess recorder;
    QWidget host;
    MediaPlayerWidget* player = new MediaPlayerWidget(&host);
};

TEST_F(PauseSilence, NoSoundReachesTheSinkWhilePaused)
{
    const QString tone = media.filePath(u"ラの音.wav"_s);
    ASSERT_TRUE(test::writeWav(tone, 20.0));
    player->setFileName(tone);
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->position() > 1.0; }, kTimeoutMs)) << player->position();
    // The tone reaches the sink while it plays (so silence later means something).
    EXPECT_GT(peakOver(700), 3000);

    player->pause();
    ASSERT_EQ(player->playbackState(), State::Paused);
    QTest::qWait(kDrainMs);
    const double heldAt = player->position();
    EXPECT_LT(peakOver(1200), 30);
    EXPECT_NEAR(player->position(), heldAt, 0.02);

    player->togglePause();
    ASSERT_EQ(player->playbackState(), State::Playing);
    QTest::qWait(kDrainMs);
    EXPECT_GT(peakOver(700), 3000);
    EXPECT_GT(player->position(), heldAt);
    EXPECT_LT(player->position(), heldAt + 3.0);  // on from the pause, not from elsewhere
}

} // namespace
} // namespace kinoru
