// What a screen reader waits for while a video plays: a walk of the real
// window's accessible objects through the accessibility bus (AT-SPI over
// D-Bus, as Orca walks them), idle and while a video plays. Each call is
// answered on the window's thread, between its frames. The walk runs on a
// thread of its own, with its own connection to the bus, as a reader is a
// process of its own.
// Run in a desktop's conditions, with the accessibility bus:
//   tests/desktop/in_user_desktop.sh build/bench/accessible_walk_bench
// Media: a 640x480 MPEG-1 clip at 25 frames a second, made here.
#include "BenchmarkMain.h"

#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "playback/MediaPlayerWidget.h"
#include "playlist/Navigation.h"
#include "playlist/Playlist.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <future>
#include <thread>
#include <unistd.h>

namespace kinoru {
namespace {

constexpr char kAccessible[] = "org.a11y.atspi.Accessible";
constexpr char kRoot[] = "/org/a11y/atspi/accessible/root";

struct Node {
    QString service;
    QString path;
};

// One reader's connection to the accessibility bus, used on one thread.
class Reader {
public:
    explicit Reader(const QString& address) : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("reader"))) {}
    ~Reader() { QDBusConnection::disconnectFromBus(QStringLiteral("reader")); }

    // The bus name under which this process offers its objects.
    QString ownName()
    {
        const QStringList names = m_bus.interface()->registeredServiceNames().value();
        for (const QString& name : names) {
            if (name.startsWith(u':') && name != m_bus.baseService()
                && m_bus.interface()->servicePid(name).value() == uint(::getpid()))
                return name;
        }
        return {};
    }

    // Name, role and children of every object under the root; the count walked.
    int walk(const Node& node)
    {
        QDBusMessage name = QDBusMessage::createMethodCall(node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("Get"));
        name << QString::fromLatin1(kAccessible) << QStringLiteral("Name");
        m_bus.call(name);
        m_bus.call(QDBusMessage::createMethodCall(node.service, node.path, QString::fromLatin1(kAccessible), QStringLiteral("GetRole")));
        const QDBusMessage reply = m_bus.call(
            QDBusMessage::createMethodCall(node.service, node.path, QString::fromLatin1(kAccessible), QStringLiteral("GetChildren")));
        int count = 1;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return count;
        const QDBusArgument children = reply.arguments().at(0).value<QDBusArgument>();
        QList<Node> nodes;
        children.beginArray();
        while (!children.atEnd()) {
            Node child;
            QDBusObjectPath path;
            children.beginStructure();
            children >> child.service >> path;
            children.endStructure();
            child.path = path.path();
            nodes << child;
        }
        children.endArray();
        for (const Node& child : nodes)
            count += walk(child);
        return count;
    }

private:
    QDBusConnection m_bus;
};

QString accessibilityBusAddress()
{
    const QDBusReply<QString> reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
                                       QStringLiteral("GetAddress")));
    return reply.isValid() ? reply.value() : QString();
}

// Runs one walk on a thread of its own while this thread's event loop answers it.
int timedWalk(const QString& address, double& seconds)
{
    std::promise<std::pair<int, double>> done;
    std::future<std::pair<int, double>> result = done.get_future();
    std::thread reader([&] {
        Reader r(address);
        const QString own = r.ownName();
        QElapsedTimer timer;
        timer.start();
        const int count = own.isEmpty() ? 0 : r.walk({own, QString::fromLatin1(kRoot)});
        done.set_value({count, double(timer.nsecsElapsed()) / 1e9});
    });
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    reader.join();
    const auto [count, elapsed] = result.get();
    seconds = elapsed;
    return count;
}

// What reaches the accessibility bridge in a second, counted by the events'
// types (printed), the total returned. For that second the events go to the
// count alone, not to the bus.
int accessibilityUpdatesInASecond()
{
    static QMap<int, int> byType;
    byType.clear();
    QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) { ++byType[int(event->type())]; });
    QTest::qWait(1000);
    QAccessible::installUpdateHandler(previous);
    int total = 0;
    for (auto it = byType.cbegin(); it != byType.cend(); ++it) {
        std::fprintf(stderr, "accessibility event 0x%x: %d in 1 s\n", it.key(), it.value());
        total += it.value();
    }
    return total;
}

void BM_AccessibleWalk(benchmark::State& state)
{
    const bool playing = state.range(0) != 0;
    const QString address = accessibilityBusAddress();
    if (address.isEmpty()) {
        state.SkipWithError("no accessibility bus: run through tests/desktop/in_user_desktop.sh");
        return;
    }
    QTemporaryDir media;
    const QString clip = media.filePath(QStringLiteral("clip.mpg"));
    if (playing && !test::makeVideo(clip, 120, 640, 480)) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    Composition app;
    app.form().show();
    if (!QTest::qWaitForWindowExposed(&app.form())) {
        state.SkipWithError("window not exposed");
        return;
    }
    if (playing) {
        app.playlist().ListAdd(clip);
        app.navigation().PlayNext();
        auto* player = app.form().findChild<MediaPlayerWidget*>();
        if (!player || !QTest::qWaitFor([&] { return player->engine().isVideoShown() && player->engine().position() > 1.0; }, 30000)) {
            state.SkipWithError("the video does not play");
            return;
        }
    } else {
        QTest::qWait(1000);
    }
    state.counters["updates_per_s"] = accessibilityUpdatesInASecond();
    int objects = 0;
    for (auto _ : state) {
        double seconds = 0;
        objects = timedWalk(address, seconds);
        if (objects == 0) {
            state.SkipWithError("this program is not on the accessibility bus (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1?)");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_AccessibleWalk)->ArgName("playing")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace kinoru

int main(int argc, char** argv)
{
    // The bridge serves a reader whenever one asks, as with a screen reader running.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    return kinoru::runBenchmarks<QApplication>(argc, argv);
}
