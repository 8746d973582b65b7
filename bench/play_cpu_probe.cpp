// Kinoru's engine in a window, for the side-by-side script: a main window
// holding the player component, playing the files given through the program's
// own playlist, navigation and playback control, as the main window does.
//
// Usage: play_cpu_probe [--start-timeout-ms N] FILE...
// Prints "playing" when the first picture is shown, "done" after the last
// file has played to its end (then quits with 0). Prints "not playing" and
// quits with 3 when nothing has started within the time-out (default 10 s),
// and quits with 4 when the component refuses a file.
// With one file it serves the CPU figure, with many the automatic advance.
#include "common/KinoruError.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlaybackControl.h"
#include "playback/SizeTypeMenu.h"
#include "playlist/Navigation.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"
#include "platform/NativePath.h"

#include <QApplication>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// The size menu's check marks are not part of what is measured.
class NoSizeMenu : public kinoru::SizeTypeMenu {
public:
    void setChecked(int, bool) override {}
};

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // File names reach the component as the exact bytes given.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << kinoru::fromNativePath(QByteArray(argv[i]));
    int startTimeoutMs = 10000;
    if (args.size() >= 2 && args.front() == QLatin1String("--start-timeout-ms")) {
        startTimeoutMs = args.at(1).toInt();
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: play_cpu_probe [--start-timeout-ms N] FILE...\n");
        return 2;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("play_cpu_probe"));
    auto* player = new kinoru::MediaPlayerWidget(&window);
    window.setCentralWidget(player);
    window.resize(716, 554);

    auto store = std::make_unique<kinoru::PlaylistStore>();
    kinoru::PlaylistModel lines;
    kinoru::Playlist playlist(*store, lines);
    for (const QString& file : args)
        playlist.ListAdd(file);
    NoSizeMenu sizeMenu;
    kinoru::PlaybackControl playback(*player, sizeMenu);
    kinoru::Navigation navigation(*store, lines, playback, *player,
                                  [&window](const QString& caption) { window.setWindowTitle(caption); });

    bool started = false;
    const int total = int(args.size());
    int ended = 0;
    // Exits through the event loop, so no failure crosses it.
    auto quitWith = [&app](int code) { QMetaObject::invokeMethod(&app, [&app, code] { app.exit(code); }, Qt::QueuedConnection); };

    QObject::connect(player, &kinoru::MediaPlayerWidget::videoShownChanged, &window, [&](bool shown) {
        if (shown && !started) {
            started = true;
            say("playing");
        }
    });
    player->setEndOfMediaHandler([&](qint32 result) {
        started = true;
        if (++ended == total) {
            say("done");
            quitWith(0);
            return;
        }
        try {
            navigation.advanceAtEnd(result);
        } catch (const kinoru::KinoruError& e) {
            std::fprintf(stderr, "play_cpu_probe: %s\n", qPrintable(e.message()));
            quitWith(4);
        }
    });
    QTimer::singleShot(startTimeoutMs, &window, [&] {
        if (!started) {
            say("not playing");
            quitWith(3);
        }
    });

    window.show();
    // The first file is given once the window is up, as a user's first file is.
    QTimer::singleShot(0, &window, [&] {
        try {
            navigation.PlayNext();
        } catch (const kinoru::KinoruError& e) {
            std::fprintf(stderr, "play_cpu_probe: %s\n", qPrintable(e.message()));
            quitWith(4);
        }
    });
    return app.exec();
}
