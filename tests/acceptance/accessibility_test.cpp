// What a screen reader learns of the real window through Qt's accessibility
// interface: the playlist and its lines, the toolbar buttons, the menus and
// their entries, and the player, each with a role and a name in Japanese.
#include "fixtures/FolderBrowserDriver.h"
#include "fixtures/ModalDriver.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "playback/MediaPlayerWidget.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWait = 30000;  // generous: CI may have two loaded cores

// Qt keeps the returned interface in its own cache and owns it, so callers hold the bare pointer
// and must not delete it. An object without an interface gives null, which is why the tests assert
// on the result before they read a role.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// A null interface reads as an empty name, so a missing child fails the name comparison instead of
// crashing the run.
QString nameOf(QAccessibleInterface* iface)
{
    return iface ? iface->text(QAccessible::Name) : QString();
}

class Accessibility : public ::testing::Test {
protected:
    // Activation comes after exposure because the key presses and shortcuts in the tests go to the
    // active window. A failed ASSERT here makes gtest skip the test body, so no test runs against
    // a window that never appeared.
    void SetUp() override
    {
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), kWait));
    }
    Form1& form() { return app.form(); }

    Composition app;
};

TEST_F(Accessibility, PlaylistAndItsLinesAfterAFolderImport)
{
    QTemporaryDir media;
    const QString folder = QDir(media.path()).canonicalPath() + u"/リスト"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only their names matter here: nothing is played.
    for (const QString& name : {u"clip1.mpg"_s, u"clip2.mp3"_s, u"映像 3.avi"_s}) {
        // Opening for writing is what creates the empty file; the destructor closes it at the end
        // of each round.
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QListView* list = form().List1();
    QAccessibleInterface* iface = accessible(list);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(nameOf(iface), u"再生リスト"_s);

    // Has to be armed before Ctrl+G is sent, since the key press is what brings up the question it
    // answers.
    test::chooseFolderWhenAsked(folder);
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), kWait));
    QTest::keyClick(form().windowHandle(), Qt::Key_G, Qt::ControlModifier);
    // The count is polled through the interface fetched before the import, so it must follow the
    // model without a new query.
    ASSERT_TRUE(QTest::qWaitFor([&] { return iface->childCount() == 3; }, kWait)) << iface->childCount();

    // A line reads as its 1-based number, two spaces and the file name: row 0 is "1  clip1.mpg".
    // The third name has a space of its own, which must survive.
    const QStringList lines{u"1  clip1.mpg"_s, u"2  clip2.mp3"_s, u"3  映像 3.avi"_s};
    for (int row = 0; row < lines.size(); ++row) {
        QAccessibleInterface* line = iface->child(row);
        ASSERT_NE(line, nullptr) << row;
        EXPECT_EQ(line->role(), QAccessible::ListItem) << row;
        EXPECT_EQ(nameOf(line), lines[row]) << row;
    }

    // The line the user clicks is the one the reader calls selected.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the list around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(iface->child(1)->state().selected);
    EXPECT_FALSE(iface->child(0)->state().selected);
}

TEST_F(Accessibility, ToolbarButtonsAreNamedButtonsAndGapsAreSeparators)
{
    struct Bar {
        QToolBar* toolbar;
        QString name;
    };
    for (const Bar& bar : {Bar{form().Toolbar1(), u"プレイリストの操作"_s}, Bar{form().Toolbar2(), u"再生の操作"_s}}) {
        QAccessibleInterface* iface = accessible(bar.toolbar);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::ToolBar);
        EXPECT_EQ(nameOf(iface), bar.name);
        int buttons = 0;
        for (QAction* action : bar.toolbar->actions()) {
            // The toolbar's own widget for the action is what a reader meets: a button, or the
            // line drawn for a separator.
            QAccessibleInterface* button = accessible(bar.toolbar->widgetForAction(action));
            ASSERT_NE(button, nullptr);
            if (action->text().isEmpty()) {
                // A gap between groups of buttons, not a control.
                EXPECT_EQ(button->role(), QAccessible::Separator);
                continue;
            }
            ++buttons;
            EXPECT_EQ(nameOf(button), action->text());
            EXPECT_EQ(button->role(), QAccessible::PushButton) << action->text().toStdString();
        }
        // Guards the loop above: if captions were lost, their actions would count as gaps and
        // could escape the name check. Four captioned buttons are due in the first bar, eight in
        // the second.
        EXPECT_EQ(buttons, bar.toolbar == form().Toolbar1() ? 4 : 8);
    }
}

TEST_F(Accessibility, MenusAndTheirEntriesCarryCaptionsShortcutsAndCheckMarks)
{
    QAccessibleInterface* bar = accessible(form().menuBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::MenuBar);
    QStringList titles;
    for (int i = 0; i < bar->childCount(); ++i) {
        EXPECT_EQ(bar->child(i)->role(), QAccessible::MenuItem);
        titles << nameOf(bar->child(i));
    }
    // Compared as one list, so a missing, extra or reordered menu fails too. The names hold the
    // letter in brackets but no mnemonic ampersand.
    EXPECT_EQ(titles, (QStringList{u"ファイル(F)"_s, u"表示(V)"_s, u"コントロール(P)"_s, u"お気に入り(A)"_s,
                                   u"ヘルプ(H)"_s}));

    // An opened menu is a named pop-up; its entries read with their shortcuts.
    auto* fileMenu = form().findChild<QMenu*>(u"File"_s);
    // Found by object name, not by its caption, so a changed caption fails the name check below
    // and not this lookup.
    ASSERT_NE(fileMenu, nullptr);
    QAccessibleInterface* popup = accessible(fileMenu);
    EXPECT_EQ(popup->role(), QAccessible::PopupMenu);
    EXPECT_EQ(nameOf(popup), u"ファイル(F)"_s);
    struct Entry {
        QString name;
        QString keys;
    };
    // The row with an empty name stands for the separator; its shortcut is not compared.
    const std::vector<Entry> entries{{u"ファイルを追加"_s, u"Ctrl+F"_s}, {u"フォルダごと追加"_s, u"Ctrl+G"_s},
                                     {u"ファイルを削除"_s, u"Ctrl+R"_s}, {u"すべて削除"_s, u"Ctrl+S"_s},
                                     {u""_s, u""_s},                     {u"Kinoruを終了"_s, u"Ctrl+Q"_s}};
    // Fatal on purpose: the loop runs over the pop-up's children and uses the same index into
    // entries, so a longer menu would read past the end.
    ASSERT_EQ(popup->childCount(), int(entries.size()));
    for (int i = 0; i < popup->childCount(); ++i) {
        QAccessibleInterface* entry = popup->child(i);
        if (entries[i].name.isEmpty()) {
            EXPECT_EQ(entry->role(), QAccessible::Separator);
            continue;
        }
        EXPECT_EQ(entry->role(), QAccessible::MenuItem);
        EXPECT_EQ(nameOf(entry), entries[i].name);
        EXPECT_EQ(entry->text(QAccessible::Accelerator), entries[i].keys) << entries[i].name.toStdString();
    }

    // The display sizes say which one is checked, and follow a change.
    auto* sizeMenu = form().findChild<QMenu*>(u"size"_s);
    ASSERT_NE(sizeMenu, nullptr);
    QAccessibleInterface* sizes = accessible(sizeMenu);
    EXPECT_EQ(nameOf(sizes), u"サイズ"_s);
    // Also fatal, because the lambda below dereferences children 0 to 3 without a null check.
    ASSERT_EQ(sizes->childCount(), 4);
    // Reads the states afresh on each call, so the same lambda serves before and after the change.
    // It returns a value, so only the non-fatal EXPECT can be used inside it.
    const auto checked = [&] {
        std::vector<bool> marks;
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(sizes->child(i)->state().checkable);
            marks.push_back(sizes->child(i)->state().checked);
        }
        return marks;
    };
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false}));
    // Number 3 is the third entry, so the mark must move from position 1 to position 2, and the
    // old one must clear.
    form().menuAction(u"size_type", 3)->trigger();
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(Accessibility, PlayerIsANamedMovingPicture)
{
    QAccessibleInterface* iface = accessible(&form().MediaPlayer1());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Animation);
    EXPECT_EQ(nameOf(iface), u"再生画面"_s);
    // It is found among the window's controls, where a reader walks.
    QAccessibleInterface* client = accessible(form().clientArea());
    ASSERT_NE(client, nullptr);
    // indexOfChild() gives -1 for a stranger, so zero or more proves the player is a direct child
    // of the client area.
    EXPECT_GE(client->indexOfChild(iface), 0);
}

} // namespace
} // namespace kinoru
