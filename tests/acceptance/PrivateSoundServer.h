#pragma once
// A PulseAudio server of the test's own whose only output is a null sink, and
// a recording of that sink's monitor: what a user would hear. It can be killed
// and started again, as a desktop's sound server restarts under a player.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

namespace kinoru::test {

class PrivateSoundServer {
public:
    // Points this process's sound clients at the server; start() starts it.
    PrivateSoundServer()
    {
        const QString runtime = m_runtime.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        qputenv("PULSE_SERVER", ("unix:" + runtime + QStringLiteral("/pulse/native")).toLocal8Bit());
    }
    ~PrivateSoundServer() { kill(); }

    // True once the server answers and its null sink is the default.
    bool start()
    {
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error"), QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix"), QStringLiteral("-L"),
                        QStringLiteral("module-null-sink sink_name=capture rate=44100 channels=2")});
        if (!m_server.waitForStarted(5000))
            return false;
        bool ready = false;
        for (int i = 0; i < 50 && !ready; ++i) {
            ready = runQuietly(QStringLiteral("pactl"), {QStringLiteral("info")});
            if (!ready)
                QTest::qWait(100);
        }
        if (!ready || !runQuietly(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), QStringLiteral("capture")}))
            return false;
        m_recorder.start(QStringLiteral("parec"),
                         {QStringLiteral("-d"), QStringLiteral("capture.monitor"), QStringLiteral("--raw"),
                          QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                          QStringLiteral("--latency-msec=20")});
        return m_recorder.waitForStarted(5000);
    }
    // Gone at once, as a crash or a package update takes it.
    void kill()
    {
        for (QProcess* p : {&m_recorder, &m_server}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // The loudest sample the sink heard over this long, from now on.
    int peakOver(int ms)
    {
        m_recorder.readAll();
        QTest::qWait(ms);
        const QByteArray heard = m_recorder.readAll();
        int peak = 0;
        for (qsizetype i = 0; i + 1 < heard.size(); i += 2) {
            const auto sample = qint16(quint8(heard[i]) | (quint8(heard[i + 1]) << 8));
            peak = std::max(peak, std::abs(int(sample)));
        }
        return peak;
    }

    // Runs a sound server's tool with its output let go; true when it exits 0.
    static bool runQuietly(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, args);
        return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private:
    QTemporaryDir m_runtime;
    QProcess m_server;
    QProcess m_recorder;
};

} // namespace kinoru::test
