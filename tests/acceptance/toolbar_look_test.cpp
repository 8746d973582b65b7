// The lower toolbar as the user meets it: every caption on one line, and the
// 表示サイズ button drawn, on the screen, as at rest once its drop-down has closed.
#include "fixtures/ScreenGrab.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

class ToolbarLook : public testing::Test {
protected:
    void SetUp() override
    {
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        QTest::qWait(100);
    }

    Form1& form() { return m_app.form(); }
    QToolButton* button(const QString& caption)
    {
        for (QAction* action : form().Toolbar2()->actions()) {
            if (action->text() == caption)
                return qobject_cast<QToolButton*>(form().Toolbar2()->widgetForAction(action));
        }
        return nullptr;
    }

    Composition m_app;
};

// ボリューム and プロパティ sat 2 px higher than the other captions: a caption of
// katakana alone was laid out in a lower line, and its button was lower too.
TEST_F(ToolbarLook, EveryCaptionStandsOnTheSameLine)
{
    const QStringList captions{u"前のファイル"_s, u"再生"_s,      u"停止"_s,      u"閉じる"_s,
                               u"次のファイル"_s, u"表示サイズ"_s, u"ボリューム"_s, u"プロパティ"_s};
    QToolButton* first = button(captions[0]);
    ASSERT_NE(first, nullptr);
    const int lineHeight = QFontMetrics(first->font()).size(0, captions[0]).height();
    for (const QString& caption : captions) {
        SCOPED_TRACE(caption.toStdString());
        QToolButton* b = button(caption);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry().top(), first->geometry().top());
        EXPECT_EQ(b->geometry().height(), first->geometry().height());
        EXPECT_EQ(QFontMetrics(b->font()).size(0, caption).height(), lineHeight);
    }
}

// The captions' font merges no fallback fonts in (so the window asks fontconfig
// for none): every caption must still be drawn exactly as the merging font draws it.
TEST_F(ToolbarLook, CaptionsLookAsInTheMergingFont)
{
    for (QAction* action : form().Toolbar2()->actions()) {
        auto* b = qobject_cast<QToolButton*>(form().Toolbar2()->widgetForAction(action));
        if (!b || action->text().isEmpty())
            continue;
        SCOPED_TRACE(action->text().toStdString());
        QFont merging = b->font();
        merging.setStyleStrategy(QFont::PreferDefault);
        const auto draw = [&](const QFont& font) {
            QImage image(200, 40, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignCenter, action->text());
            return image;
        };
        const QImage own = draw(b->font());
        EXPECT_EQ(own, draw(merging));
    }
}

// Moves the X server's own pointer (and clicks), as a user's mouse does: the
// crossing events that follow are the window system's, not synthesized.
void pointer(const QPoint& global, bool click = false)
{
    QStringList args{u"mousemove"_s, QString::number(global.x()), QString::number(global.y())};
    if (click)
        args << u"click"_s << u"1"_s;
    QProcess::execute(u"xdotool"_s, args);
    QTest::qWait(150);
}

// After its drop-down closed, the 表示サイズ button stayed drawn pressed.
TEST_F(ToolbarLook, TheSizeButtonIsDrawnAtRestAfterItsDropDownCloses)
{
    QToolButton* size = button(u"表示サイズ"_s);
    ASSERT_NE(size, nullptr);
    const QPoint away = form().List1()->mapToGlobal(form().List1()->rect().center());
    pointer(away);
    const QImage atRest = test::onScreen(size);

    // The arrow opens the drop-down; the user chooses 100% and goes back to the
    // list. The drop-down runs its own event loop in the button's press: the
    // choice is made from a timer that looks for it until it is there.
    bool chosen = false;
    QTimer chooser;
    chooser.setInterval(50);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (chosen || menu == nullptr || !menu->isVisible())
            return;
        for (QAction* entry : menu->actions()) {
            if (entry->text() == u"100%"_s) {
                chosen = true;
                pointer(menu->mapToGlobal(menu->actionGeometry(entry).center()), true);
            }
        }
    });
    chooser.start();
    const QPoint arrow = size->mapToGlobal(QPoint(size->width() - 5, size->height() / 2));
    pointer(size->mapToGlobal(size->rect().center()));
    pointer(arrow, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen && !QApplication::activePopupWidget(); }, 5000));
    pointer(away);
    QTest::qWait(200);
    EXPECT_EQ(test::onScreen(size), atRest);
}

} // namespace
} // namespace kinoru
