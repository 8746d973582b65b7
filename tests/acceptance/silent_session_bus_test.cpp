// The window appears whatever the session bus does. Qt's menu bar asks the bus
// whether the desktop shows a global menu, on the GUI thread and with no
// time-out: a bus that took the connection and never answered kept the window
// from appearing for minutes. The program asks first, on a thread, and keeps the
// menu in the window and Qt's accessibility bridge off the bus when no answer
// comes in time; a bus that answers decides as before. Each row starts as the program does: probe, window, shown.
#include "EventLoopGap.h"
#include "fixtures/PrivateSessionBus.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "mainwindow/SessionBusProbe.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <optional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

// A Unix socket that accepts every connection and reads what comes, and never
// writes a byte: a bus hung before it could answer.
class SilentBus {
public:
    SilentBus()
    {
        m_path = m_dir.filePath(u"bus"_s).toStdString();
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        m_ready = m_listener >= 0 && ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
                  && ::listen(m_listener, 16) == 0;
        m_thread = std::thread([this] { serve(); });
    }
    ~SilentBus()
    {
        m_stop = true;
        m_thread.join();
        for (int fd : m_clients)
            ::close(fd);
        ::close(m_listener);
    }
    bool ready() const { return m_ready; }
    QByteArray address() const { return "unix:path=" + QByteArray::fromStdString(m_path); }
    int connections() const { return m_accepted; }

private:
    void serve()
    {
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
            for (int fd : m_clients)
                fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    m_clients.push_back(client);
                    ++m_accepted;
                }
            }
            char sink[4096];
            for (size_t i = 1; i < fds.size(); ++i) {
                if (fds[i].revents & POLLIN)
                    (void)::read(fds[i].fd, sink, sizeof(sink));
            }
        }
    }

    QTemporaryDir m_dir;
    std::string m_path;
    int m_listener = -1;
    bool m_ready = false;
    std::vector<int> m_clients;  // the serving thread's only
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The program's start from the probe to the window shown: how long the probe
// held it, whether the window came at all, and the longest the event loop then
// went without turning in the next second.
struct Start {
    qint64 probeMs = -1;
    qint64 shownMs = -1;
    qint64 longestGapMs = -1;
    bool menuInWindow = false;
};

Start startTheWindow()
{
    Start start;
    QElapsedTimer clock;
    clock.start();
    SessionBusProbe probe;
    probe.decide(SessionBusProbe::kLimit);
    start.probeMs = clock.elapsed();
    Composition composition;
    composition.form().show();
    if (!QTest::qWaitForWindowExposed(&composition.form(), 10000))
        return start;
    start.shownMs = clock.elapsed();
    start.menuInWindow = QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar);
    test::EventLoopGap gap;
    QTest::qWait(1000);
    start.longestGapMs = gap.longestMs();
    return start;
}

class SilentSessionBus : public ::testing::Test {
protected:
    void TearDown() override
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, false);
        qunsetenv("AT_SPI_BUS_ADDRESS");
    }
};

TEST_F(SilentSessionBus, TheWindowAppearsWhenTheBusNeverAnswers)
{
    SilentBus bus;
    ASSERT_TRUE(bus.ready());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address());
    const Start start = startTheWindow();
    // Without the probe, the window waited on the bus for minutes.
    ASSERT_GE(start.shownMs, 0) << "the window never appeared";
    EXPECT_GE(bus.connections(), 1) << "the bus was never asked";
    EXPECT_LT(start.probeMs, 500);
    EXPECT_LT(start.longestGapMs, 500);
    EXPECT_TRUE(start.menuInWindow);
}

// Rows where the bus answers: without a global menu, or with none at all, the
// menu stays in the window; with one, Qt is left to put it there.
TEST_F(SilentSessionBus, ABusThatAnswersDecidesAsBefore)
{
    struct Row {
        const char* name;
        bool bus;        // a real private bus, else an address where none listens
        bool registrar;  // a global menu's registrar on it
    };
    const Row rows[] = {
        {"no bus at that address", false, false},
        {"a bus without a global menu", true, false},
        {"a bus with a global menu", true, true},
    };
    test::PrivateSessionBus privateBus;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir nowhere;
        std::optional<QDBusConnection> registrar;
        if (row.bus) {
            if (privateBus.address().isEmpty())
                GTEST_SKIP() << "dbus-daemon did not start";
            qputenv("DBUS_SESSION_BUS_ADDRESS", privateBus.address().toLocal8Bit());
        } else {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + nowhere.filePath(u"none"_s).toLocal8Bit());
        }
        if (row.registrar) {
            registrar = privateBus.connect(u"registrar"_s);
            ASSERT_TRUE(registrar->registerService(u"com.canonical.AppMenu.Registrar"_s));
        }
        QElapsedTimer clock;
        clock.start();
        SessionBusProbe probe;
        probe.decide(SessionBusProbe::kLimit);
        EXPECT_LT(clock.elapsed(), SessionBusProbe::kLimit.count()) << "an answer in time is not waited out";
        EXPECT_EQ(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar), !row.registrar);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, false);
        if (registrar)
            registrar->unregisterService(u"com.canonical.AppMenu.Registrar"_s);
    }
}

} // namespace
} // namespace kinoru
