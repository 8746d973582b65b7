// The real main window under an X server: what it is made of (menus, toolbars,
// texts, colours, icon) and what its first frame and its screenshot show.
#include "fixtures/PixelDiff.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/ShownMainWindow.h"
#include "fixtures/XWindowIcon.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/WindowTexts.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using test::kTimeoutMs;
using test::Window;

// Lines "depth|text|shortcut|checkable|checked" for the menu bar, depth first.
void describeMenu(const QList<QAction*>& actions, int depth, QStringList& rows)
{
    for (QAction* action : actions) {
        const QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        rows << QStringLiteral("%1|%2|%3|%4").arg(depth).arg(text, action->shortcut().toString(),
                                                       action->isCheckable() ? (action->isChecked() ? u"☑" : u"☐")
                                                                             : u"");
        if (action->menu())
            describeMenu(action->menu()->actions(), depth + 1, rows);
    }
}

TEST_F(Window, MenuTreeAsDesigned)
{
    QStringList rows;
    describeMenu(form().menuBar()->actions(), 0, rows);
    const QStringList expected{
        u"0|ファイル(&F)||"_qs,        u"1|ファイルを追加|Ctrl+F|"_qs, u"1|フォルダごと追加|Ctrl+G|"_qs,
        u"1|ファイルを削除|Ctrl+R|"_qs, u"1|すべて削除|Ctrl+S|"_qs,     u"1|-||"_qs,
        u"1|Kinoruを終了|Ctrl+Q|"_qs,   u"0|表示(&V)||"_qs,            u"1|サイズ||"_qs,
        u"2|50%||☐"_qs,                u"2|100%||☑"_qs,               u"2|200%||☐"_qs,
        u"2|フルスクリーン||☐"_qs,      u"1|プロパティ|Ctrl+U|"_qs,     u"1|ボリュームコントロール|Ctrl+V|"_qs,
        u"0|コントロール(&P)||"_qs,     u"1|再生|Ctrl+P|"_qs,           u"1|停止|Ctrl+T|"_qs,
        u"1|閉じる|Ctrl+C|"_qs,        u"1|次のファイル|Ctrl+N|"_qs,   u"1|前のファイル|Ctrl+B|"_qs,
        u"0|お気に入り(&A)||"_qs,       u"0|ヘルプ(&H)||"_qs,           u"1|バージョン情報|Ctrl+A|"_qs,
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(Window, ToolbarsAsBuiltByLoad)
{
    auto describe = [](QToolBar* toolbar) {
        QStringList rows;
        for (QAction* action : toolbar->actions())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(action->text(), action->property("imageKey").toString())
                        .arg(action->property("buttonStyle").toInt())
                        .arg(action->property("buttonKey").toString());
        return rows;
    };
    EXPECT_EQ(describe(form().Toolbar1()),
              QStringList({u"||4|"_qs, u"ファイルを追加する|open|0|"_qs, u"フォルダごと追加する|many|0|"_qs,
                           u"削除する|del|0|"_qs, u"すべて削除する|del2|0|"_qs, u"||4|"_qs}));
    EXPECT_EQ(describe(form().Toolbar2()),
              QStringList({u"||4|"_qs, u"前のファイル|back|0|"_qs, u"再生|play|0|"_qs, u"停止|stop|0|"_qs,
                           u"閉じる|close|0|"_qs, u"次のファイル|next|0|"_qs, u"||4|"_qs, u"表示サイズ|dis|5|"_qs,
                           u"ボリューム|vol|0|"_qs, u"プロパティ|propa|0|"_qs}));
    QStringList entries;
    for (QAction* entry : form().sizeDropDown()->actions())
        entries << entry->text();
    EXPECT_EQ(entries, QStringList({u"50%"_qs, u"100%"_qs, u"200%"_qs, u"フルスクリーン"_qs}));
    EXPECT_EQ(form().ImageList1().keys(), QStringList({u"open"_qs, u"many"_qs, u"del"_qs, u"del2"_qs}));
    EXPECT_EQ(form().ImageList2().keys(), QStringList({u"play"_qs, u"propa"_qs, u"dis"_qs, u"vol"_qs, u"close"_qs,
                                                       u"stop"_qs, u"back"_qs, u"next"_qs}));
    EXPECT_EQ(form().ImageList2().pictureSize(), QSize(28, 26));
    EXPECT_EQ(form().ImageList2().picture(u"vol"_qs).pixmap(QSize(28, 26), 1.0).size(), QSize(28, 26));
}

TEST_F(Window, StartUpTextsAndColours)
{
    EXPECT_EQ(form().windowTitle(), u"Kinoru(仮称)\u3000Ver1.00 PreviewRelese"_qs);
    EXPECT_EQ(form().statusText()->text(), form().windowTitle());
    EXPECT_EQ(form().List1()->model()->rowCount(), 0);
    EXPECT_FALSE(form().Text1()->text().isEmpty());
    EXPECT_EQ(form().Picture1()->size(), QSize(319, 152));

    // Each colour follows the desktop palette, also after the palette changes.
    const QPalette original = QApplication::palette();
    for (const QPalette& desktop : {original, QPalette(QColor(30, 60, 90), QColor(200, 180, 20))}) {
        QApplication::setPalette(desktop);
        // The window learns of the change through the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return form().clientArea()->palette().color(QPalette::Window) == systemColor(kColorActiveBorder, desktop);
        }, kTimeoutMs));
        struct Case { QWidget* widget; QPalette::ColorRole role; int systemIndex; };
        const Case cases[] = {
            {form().clientArea(), QPalette::Window, kColorActiveBorder},
            {form().List1(), QPalette::Base, kColorMenuText},
            {form().List1(), QPalette::Text, kColorWindow},
            {form().Label1(), QPalette::Window, kColorActiveBorder},
            {form().Text1(), QPalette::Base, kColorWindowFrame},
            {form().Text1(), QPalette::Text, kColorWindow},
            {form().Picture1(), QPalette::Window, kColorWindow},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(qPrintable(c.widget->objectName() + QString::number(c.role)));
            EXPECT_EQ(c.widget->palette().color(c.role), systemColor(c.systemIndex, desktop));
        }
    }
    QApplication::setPalette(original);
}

// The icon was once QWidget::windowIcon(), so the X window had none.
TEST_F(Window, CarriesItsDrawnIconOnTheXServer)
{
    const auto icons = test::iconsOnTheXServer(form().winId());
    for (int side : kWindowIconSizes) {
        ASSERT_TRUE(icons.count(side)) << side;
        const QImage drawn = windowIconPicture(side).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage shown(reinterpret_cast<const uchar*>(icons.at(side).data()), side, side,
                           QImage::Format_ARGB32);
        EXPECT_EQ(test::differingPixels(shown, drawn), 0) << side;
    }
}

// What a user sees first, on a screenshot of the real window at its design size.
TEST_F(Window, ScreenshotAtDesignSize)
{
    EXPECT_EQ(form().clientArea()->size(), QSize(716, 554));  // 10740 x 8310 twips
    EXPECT_EQ(form().windowHandle()->title(), kStartCaption.toString());
    QTest::qWait(200);  // let the window system finish drawing
    const QImage shot = test::onScreen(form().clientArea());
    const QString file = QDir(test::testOutputDir()).filePath(u"mainwindow-design.png"_qs);
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(shot.save(file)) << qPrintable(file);
    ASSERT_EQ(shot.size(), QSize(716, 554));

    // Both toolbars above the list and the banner, every button shown in full.
    const QRect list = form().List1()->geometry();
    EXPECT_LE(form().Toolbar1()->geometry().bottom(), form().Toolbar2()->geometry().top());
    EXPECT_LT(form().Toolbar2()->geometry().bottom(), list.top());
    EXPECT_LT(form().Toolbar2()->geometry().bottom(), form().Text1()->geometry().top());
    for (QToolBar* toolbar : {form().Toolbar1(), form().Toolbar2()}) {
        for (QAction* action : toolbar->actions()) {
            QWidget* button = toolbar->widgetForAction(action);
            EXPECT_TRUE(button->isVisible()) << qPrintable(action->text());
            EXPECT_LE(button->geometry().right(), toolbar->width()) << qPrintable(action->text());
        }
    }

    // The list in its inverted colours: the menu-text colour as background.
    const QColor listBackground = systemColor(kColorMenuText, QApplication::palette());
    EXPECT_EQ(shot.pixelColor(list.center()), listBackground);
    EXPECT_EQ(shot.pixelColor(list.left() + 5, list.top() + 5), listBackground);

    // The logo drawn in full at its place, centred on the player's area.
    const QRect logo = form().Picture1()->geometry();
    const QImage drawn = shot.copy(logo);
    const QImage picture = logoPicture().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(test::differingPixels(picture, drawn), picture.width() * picture.height() / 100);
    const QRect player = form().MediaPlayer1().geometry();
    EXPECT_NEAR(logo.center().x(), player.center().x(), 1);
    EXPECT_NEAR(logo.center().y(), player.center().y() - 40 / 15.0, 1.5);
}

// Part of the window is made after the window system maps it: the first frame
// on the screen must still be whole, read from the X server the moment the
// window is first exposed (its first paint is done by then), without waiting more.
TEST(FirstFrame, ShowsTheLogoTheIconAndTheSplitterPointer)
{
    Composition program;
    Form1& form = program.form();
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, kTimeoutMs));
    const QRect logo(form.Picture1()->mapToGlobal(QPoint(0, 0)), form.Picture1()->size());
    const QImage shot = form.screen()
                            ->grabWindow(0, logo.x(), logo.y(), logo.width(), logo.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    const QImage picture = logoPicture().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), picture.size());
    EXPECT_LT(test::differingPixels(picture, shot), picture.width() * picture.height() / 100);
    EXPECT_EQ(test::iconsOnTheXServer(form.winId()).size(), kWindowIconSizes.size());
    EXPECT_EQ(form.Label1()->cursor().shape(), Qt::SizeHorCursor);
}

} // namespace
} // namespace kinoru
