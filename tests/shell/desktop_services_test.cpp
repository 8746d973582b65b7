// The shell services on the real desktop stack: a private session bus stands
// for the desktop's, a temporary PATH for its programs, and the About box and
// our own properties window are real widgets.
#include "common/ErrorReporter.h"
#include "fixtures/FakeFileManager.h"
#include "fixtures/PixelDiff.h"
#include "fixtures/PrivateSessionBus.h"
#include "fixtures/TestMedia.h"
#include "playlist/PlaylistStore.h"
#include "shell/DesktopShell.h"
#include "shell/DesktopShellServices.h"
#include "shell/PropertiesWindow.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kinoru;

namespace {

class RecordingReporter : public ErrorReporter {
public:
    QStringList messages;
    void report(const QString& what, const QString& message) override { messages << what + QLatin1Char('|') + message; }
};

QList<PropertiesWindow*> openPropertiesWindows()
{
    QList<PropertiesWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PropertiesWindow*>(w); p && p->isVisible())
            found << p;
    return found;
}

class DesktopServicesTest : public ::testing::Test {
protected:
    // The session bus of this test program is the private one: set before
    // anything asks Qt for the session bus.
    static void SetUpTestSuite()
    {
        bus = std::make_unique<test::PrivateSessionBus>();
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toLocal8Bit());
    }
    static void TearDownTestSuite() { bus.reset(); }

    void SetUp() override
    {
        if (bus->address().isEmpty())
            GTEST_SKIP() << "dbus-daemon could not be started";
        ASSERT_TRUE(programs.isValid());
        savedPath = qgetenv("PATH");
        qputenv("PATH", programs.path().toLocal8Bit());
        window.resize(640, 480);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    }
    void TearDown() override
    {
        if (!savedPath.isNull())
            qputenv("PATH", savedPath);
        for (PropertiesWindow* w : openPropertiesWindows())
            w->close();
    }

    void play(const QString& path)
    {
        store.strFiles[1] = path;
        store.lngFileCount = 1;
        store.lngNowIndex = 1;
    }

    static std::unique_ptr<test::PrivateSessionBus> bus;
    QTemporaryDir programs;
    QTemporaryDir media;
    QByteArray savedPath;
    PlaylistStore store;
    QMainWindow window;
    DesktopShell desktop;
    DesktopShellServices services{store, &window, desktop.layer()};
};

std::unique_ptr<test::PrivateSessionBus> DesktopServicesTest::bus;

TEST_F(DesktopServicesTest, VolumeControlStartsTheDesktopMixerFromPath)
{
    const QString script = programs.filePath(QStringLiteral("pavucontrol"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho started > \"$0.started\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    RecordingReporter reporter;
    runReported(reporter, QStringLiteral("ボリュームコントロール"), [&] { services.OpenVolumeControl(); });
    EXPECT_TRUE(reporter.messages.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(script + QStringLiteral(".started")); }, 20000));
}

TEST_F(DesktopServicesTest, NoMixerIsQuietOnTheToolbarAndExplainedOnTheMenu)
{
    // The lower toolbar skips the failing statement: nothing shown, the window goes on.
    EXPECT_NO_THROW(runStatement(OnFailure::SkipStatement, [&] { services.OpenVolumeControl(); }));
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isEnabled());

    // The menu entry hands the failure to the reporter, whose box shows this message.
    RecordingReporter reporter;
    runReported(reporter, QStringLiteral("ボリュームコントロール"), [&] { services.OpenVolumeControl(); });
    ASSERT_EQ(reporter.messages.size(), 1);
    const QString& message = reporter.messages[0];
    EXPECT_TRUE(message.contains(QStringLiteral("音量ミキサーが見つからない"))) << message.toStdString();
    for (const char* mixer : {"pavucontrol", "gnome-control-center sound", "kcmshell5 kcm_pulseaudio", "alsamixer"})
        EXPECT_TRUE(message.contains(QLatin1String(mixer))) << mixer;
    // The Windows mixer's name, which nothing here answers to, is not among them.
    EXPECT_FALSE(message.contains(QLatin1String("sndvol32"))) << message.toStdString();
}

TEST_F(DesktopServicesTest, PropertiesOpenOurOwnWindowWhenNoFileManagerIsOnTheBus)
{
    const QString wav = media.filePath(QStringLiteral("音の見本 #1.wav"));
    ASSERT_TRUE(test::writeWav(wav, 0.5));
    play(wav);
    services.ShowFileProperties(OnFailure::Propagate);
    ASSERT_TRUE(QTest::qWaitFor([] { return openPropertiesWindows().size() == 1; }, 20000));
    QPointer<PropertiesWindow> shown = openPropertiesWindows().front();
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("音の見本 #1.wav のプロパティ"));
    EXPECT_EQ(shown->parentWidget(), &window);
    EXPECT_FALSE(shown->isModal());
    EXPECT_FALSE(shown->testAttribute(Qt::WA_QuitOnClose));  // never keeps the program alive
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    shown->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 20000));  // deleted on close
}

// Share of the pixels where the screen differs from what the widget draws itself.
double differenceOnScreen(QWidget& widget)
{
    const QImage drawn = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    const QImage screen =
        widget.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().convertToFormat(
            QImage::Format_RGB32);
    return double(test::differingPixels(drawn, screen)) / (double(drawn.width()) * drawn.height());
}

// Whether the screen shows the widget as it draws itself (or, with false, shows
// something else there), waiting for the window system to finish drawing.
bool shownOnTop(QWidget& widget, bool expected)
{
    return QTest::qWaitFor([&] { return (differenceOnScreen(widget) < 0.02) == expected; }, 10000);
}

// Asking again for the file whose window was open opened a second window for it;
// now the one window comes to the front. Another file still gets its own.
TEST_F(DesktopServicesTest, PropertiesOfAFileAlreadyShownRaiseItsWindow)
{
    const QString first = media.filePath(QStringLiteral("一.wav"));
    const QString second = media.filePath(QStringLiteral("二.wav"));
    ASSERT_TRUE(test::writeWav(first, 0.2));
    ASSERT_TRUE(test::writeWav(second, 0.2));
    window.setGeometry(0, 0, 1000, 800);
    play(first);
    services.ShowFileProperties(OnFailure::Propagate);
    ASSERT_TRUE(QTest::qWaitFor([] { return openPropertiesWindows().size() == 1; }, 20000));
    QPointer<PropertiesWindow> shown = openPropertiesWindows().front();
    shown->move(100, 100);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown, 20000));
    EXPECT_TRUE(shownOnTop(*shown, true));

    // The main window in front covers it; the same request again brings it back.
    window.raise();
    window.activateWindow();
    ASSERT_TRUE(shownOnTop(*shown, false));
    services.ShowFileProperties(OnFailure::SkipStatement);
    EXPECT_TRUE(shownOnTop(*shown, true));
    EXPECT_EQ(openPropertiesWindows(), QList<PropertiesWindow*>{shown.data()});
    window.screen()->grabWindow(0, 0, 0, 1000, 800).save(test::testOutputDir() + QStringLiteral("/properties-raised.png"));

    // Closed, it opens afresh; another file has a window of its own.
    shown->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 20000));
    services.ShowFileProperties(OnFailure::SkipStatement);
    EXPECT_TRUE(QTest::qWaitFor([] { return openPropertiesWindows().size() == 1; }, 20000));
    play(second);
    services.ShowFileProperties(OnFailure::SkipStatement);
    EXPECT_TRUE(QTest::qWaitFor([] { return openPropertiesWindows().size() == 2; }, 20000));
}

TEST_F(DesktopServicesTest, PropertiesGoToTheFileManagerWhenItIsOnTheBus)
{
    test::FakeFileManager manager(bus->connect(QStringLiteral("file-manager")));
    ASSERT_TRUE(manager.registered());
    const QString wav = media.filePath(QStringLiteral("歌 #2.wav"));
    ASSERT_TRUE(test::writeWav(wav, 0.2));
    play(wav);
    services.ShowFileProperties(OnFailure::Propagate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.calls.isEmpty(); }, 20000));
    const QString expected = QString::fromLatin1(QUrl::fromLocalFile(wav).toEncoded());
    EXPECT_EQ(manager.calls.front(), QStringList{expected});
    EXPECT_TRUE(expected.endsWith(QStringLiteral("/%E6%AD%8C%20%232.wav")));
    QTest::qWait(200);
    EXPECT_TRUE(openPropertiesWindows().isEmpty());
}

TEST_F(DesktopServicesTest, AboutBoxIsModalWithTitleIconAndOkButton)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* parent = nullptr;
    bool modal = false;
    bool seen = false;
    // The box is modal: look at it from the event loop it runs, then press OK.
    std::function<void()> inspect = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(50, inspect);
            return;
        }
        seen = true;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        parent = box->parentWidget();
        modal = box->isModal();
        box->grab().save(test::testOutputDir() + QStringLiteral("/about-box.png"));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };
    QTimer::singleShot(0, inspect);
    services.ShowAbout();  // returns when the box is closed; the playlist is empty
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("KinoruなAbout"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(text.contains(QStringLiteral("Kinoru バージョン 1.0")));
    EXPECT_EQ(parent, &window);
    EXPECT_TRUE(modal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
