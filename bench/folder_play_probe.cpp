// Kinoru's side of the side-by-side folder figure: the whole program's window,
// a folder import through the real folder browser and import code, and the first
// entry played by a double-click, the way a user gets a folder playing. The user
// here is instant: the browser is walked down to the folder the moment it shows.
//
// Usage: folder_play_probe --since EPOCH_SECONDS FOLDER
// EPOCH_SECONDS is the wall-clock time the caller took just before starting it
// (bash's $EPOCHREALTIME). Prints the milliseconds since then at each stage:
// "window_ms=", "asked_ms=" (the folder browser shown), "chosen_ms=" (OK pressed),
// "listed_ms=" (every line in the list), "opened_ms=" (the double-click handled),
// "playing_ms=" (the first entry's first picture on the screen), then quits with 0.
// At the window, chosen and listed stages also "<stage>_rss_kb=" (resident memory):
// the import's share is listed above chosen, the folder browser's chosen above window.
// Quits with 3 when nothing plays within 30 s.
#include "fixtures/FolderBrowserDriver.h"
#include "mainwindow/Composition.h"
#include "playback/MediaPlayerWidget.h"
#include "platform/FolderBrowserDialog.h"
#include "platform/NativePath.h"

#include <QApplication>
#include <QDateTime>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cstdio>

namespace {

double g_since = 0;

void stage(const char* name)
{
    const double now = double(QDateTime::currentMSecsSinceEpoch());
    std::printf("%s_ms=%.1f\n", name, now - g_since * 1000.0);
    std::fflush(stdout);
}

void residentMemory(const char* name)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    while (status && std::fgets(line, sizeof line, status)) {
        long kb = 0;
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            std::printf("%s_rss_kb=%ld\n", name, kb);
    }
    if (status)
        std::fclose(status);
    std::fflush(stdout);
}

// Walks the folder browser down to the folder as soon as it is shown.
class BrowserUser : public QObject {
public:
    explicit BrowserUser(QString folder) : m_folder(std::move(folder)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<kinoru::FolderBrowserDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            stage("asked");
            QMetaObject::invokeMethod(
                dialog,
                [dialog, folder = m_folder] {
                    kinoru::test::FolderBrowserDriver browser(dialog);
                    if (QTreeWidgetItem* item = browser.walkTo(folder))
                        browser.click(item);
                    stage("chosen");
                    residentMemory("chosen");
                    browser.press(browser.ok());
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString m_folder;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses to start otherwise
    const QStringList args = app.arguments();
    if (args.size() != 4 || args.at(1) != QLatin1String("--since")) {
        std::fprintf(stderr, "usage: folder_play_probe --since EPOCH_SECONDS FOLDER\n");
        return 2;
    }
    g_since = args.at(2).toDouble();
    const QString folder = kinoru::fromNativePath(QByteArray(argv[3]));

    kinoru::Composition composition;
    kinoru::Form1& form = composition.form();
    BrowserUser user(folder);
    app.installEventFilter(&user);
    QObject::connect(&form.MediaPlayer1(), &kinoru::MediaPlayerWidget::firstFrameDrawn, &app, [&app] {
        stage("playing");
        QMetaObject::invokeMethod(&app, [&app] { app.exit(0); }, Qt::QueuedConnection);
    });
    QTimer::singleShot(30000, &app, [&app] { app.exit(3); });

    form.show();
    QTimer::singleShot(0, &form, [&] {
        stage("window");
        residentMemory("window");
        // The menu entry フォルダごと追加 (Ctrl+G): returns when the import has run.
        form.menuAction(u"folder")->trigger();
        QListView* list = form.List1();
        if (composition.model().ListCount() == 0) {
            app.exit(4);
            return;
        }
        composition.model().flush();  // what the next turn of the event loop would do
        list->scrollTo(list->model()->index(list->model()->rowCount() - 1, 0));
        list->viewport()->repaint();
        stage("listed");
        residentMemory("listed");
        list->scrollToTop();
        const QRect first = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
        stage("opened");  // the file given to the player
    });
    return app.exec();
}
