// Each of the program's dialogs belongs to the main window, as the window
// system is told: its transient parent (xdg_toplevel.set_parent on Wayland,
// WM_TRANSIENT_FOR on X11), so that the desktop keeps it over the window and
// places it by it, and the modal ones modal (_NET_WM_STATE_MODAL on X11).
// On X11 the window's properties are read back with xprop; under a window
// manager (tests/desktop/under_window_manager.sh) where it placed each dialog
// is printed beside the main window.
#include "fixtures/ModalDriver.h"
#include "fixtures/ScreenGrab.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "playlist/PlaylistStore.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWait = 30000;

// The X properties of a window, as xprop prints them.
QString xProperties(const QWidget* window, const QStringList& names)
{
    QProcess xprop;
    xprop.start(u"xprop"_s, QStringList{u"-id"_s, QString::number(window->winId())} + names);
    if (!xprop.waitForFinished(10000))
        return {};
    return QString::fromLatin1(xprop.readAllStandardOutput());
}

struct Seen {
    QWindow* transientParent = nullptr;
    bool modal = false;
    QString properties;
    QRect frame;
};

Seen look(QWidget* dialog)
{
    Seen seen;
    seen.transientParent = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
    seen.modal = dialog->windowModality() != Qt::NonModal;
    if (!test::onWayland()) {
        // The manager places a window when it maps it: its frame then stands still.
        QTest::qWait(300);
        seen.properties = xProperties(dialog, {u"WM_TRANSIENT_FOR"_s, u"_NET_WM_STATE"_s});
        seen.frame = dialog->frameGeometry();
    }
    return seen;
}

class DialogsOverTheWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), kWait));
    }
    Form1& form() { return app.form(); }

    void check(const char* name, const Seen& seen, bool modal)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(seen.transientParent, form().windowHandle());
        EXPECT_EQ(seen.modal, modal);
        if (test::onWayland())
            return;
        const QString owner = QString::asprintf("window id # 0x%llx", static_cast<unsigned long long>(form().winId()));
        EXPECT_TRUE(seen.properties.contains(owner)) << seen.properties.toStdString() << " owner " << owner.toStdString();
        EXPECT_EQ(seen.properties.contains(u"_NET_WM_STATE_MODAL"_s), modal) << seen.properties.toStdString();
        const QRect main = form().frameGeometry();
        std::printf("%s under %s: at %d,%d %dx%d, main window at %d,%d %dx%d, centre %s the main window\n", name,
                    qPrintable(qEnvironmentVariable("KINORU_WINDOW_MANAGER", u"no window manager"_s)), seen.frame.x(),
                    seen.frame.y(), seen.frame.width(), seen.frame.height(), main.x(), main.y(), main.width(), main.height(),
                    main.contains(seen.frame.center()) ? "inside" : "outside");
    }

    // Runs the menu entry and looks at the modal dialog it opens.
    Seen modalOf(QStringView entry)
    {
        // As a user's menu choice comes: from the active main window (the
        // folder browser, which has no owner, stands over the active window).
        form().activateWindow();
        // Wayland's compositor gives the focus when it will: wait for it, not for the request.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form(); }, kWait));
        Seen seen;
        test::whenModalShown([&](QWidget* modal) {
            seen = look(modal);
            test::dismiss(modal);
        });
        clickMenuEntry(entry);
        return seen;
    }

    // The menu entry of this name in the menu tree, run as a click on it.
    void clickMenuEntry(QStringView name)
    {
        for (const MenuItem& item : kMenuTree) {
            if (item.kind == MenuKind::Entry && item.name == name) {
                app.dispatcher().menuClick(item);
                return;
            }
        }
        ADD_FAILURE() << "no menu entry " << name.toString().toStdString();
    }

    Composition app;
};

TEST_F(DialogsOverTheWindow, EachDialogHasTheMainWindowAsItsParent)
{
    check("open-file dialog", modalOf(u"add"), true);
    check("folder browser", modalOf(u"folder"), true);
    check("About box", modalOf(u"about"), true);
    // A current position outside the list: the failure's message box.
    app.store().lngNowIndex = kPlaylistCapacity + 1;
    check("message box", modalOf(u"propaty"), true);

    // The properties window stays beside the main window, not modal.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"clip.mpg"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    app.store().strFiles[1] = path;
    app.store().lngFileCount = 1;
    app.store().lngNowIndex = 1;
    clickMenuEntry(u"propaty");
    QWidget* properties = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle().endsWith(u" のプロパティ"_s))
                properties = w;
        }
        return properties != nullptr;
    }, kWait));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(properties));
    check("properties window", look(properties), false);
    properties->close();
}

} // namespace
} // namespace kinoru
