// The application's style reads the bars' overflow icons only when they are drawn,
// and then draws exactly the base style's icons.
#include "mainwindow/LazyStandardIconStyle.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace kinoru {
namespace {

constexpr int kTimeoutMs = 20000;

// Fusion, counting the times it is asked for an overflow icon.
class CountingStyle : public QProxyStyle {
public:
    explicit CountingStyle(int* asked) : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_asked(asked) {}
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            ++*m_asked;
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    int* m_asked;
};

QImage fusionIcon(QStyle::StandardPixmap which, int side)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardIcon(which).pixmap(side).toImage();
}

TEST(LazyStandardIconStyle, AsksTheBaseStyleOnlyWhenTheIconIsDrawn)
{
    int asked = 0;
    LazyStandardIconStyle style(new CountingStyle(&asked));
    for (QStyle::StandardPixmap which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                         QStyle::SP_ToolBarVerticalExtensionButton}) {
        asked = 0;
        const QIcon icon = style.standardIcon(which);
        const QIcon copy = icon;
        EXPECT_EQ(asked, 0);
        EXPECT_FALSE(copy.isNull());
        EXPECT_EQ(asked, 1);
        for (int side : {8, 16, 32})
            EXPECT_EQ(copy.pixmap(side).toImage(), fusionIcon(which, side)) << which << ' ' << side;
        EXPECT_EQ(asked, 1);
    }
    // Other icons come from the base style as they are.
    asked = 0;
    EXPECT_FALSE(style.standardIcon(QStyle::SP_DialogOkButton).isNull());
}

// A window whose bars fit never reads the overflow icon; a toolbar too narrow for
// its buttons shows the base style's chevron.
TEST(LazyStandardIconStyle, OnlyAnOverflowingBarReadsItsIcon)
{
    int asked = 0;
    QApplication::setStyle(new LazyStandardIconStyle(new CountingStyle(&asked)));
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    QToolBar* toolbar = window.addToolBar(QStringLiteral("bar"));
    toolbar->addAction(QStringLiteral("追加"));
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kTimeoutMs));
    QTest::qWait(50);
    EXPECT_EQ(asked, 0);

    for (int i = 0; i < 20; ++i)
        toolbar->addAction(QStringLiteral("ボタン%1").arg(i));
    QToolButton* chevron = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QToolButton* button : toolbar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
                if (button->isVisible())
                    chevron = button;
            return chevron != nullptr;
        },
        kTimeoutMs));
    const QImage drawn = chevron->grab().toImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked > 0; }, kTimeoutMs));
    EXPECT_EQ(chevron->icon().pixmap(16).toImage(),
              fusionIcon(QStyle::SP_ToolBarHorizontalExtensionButton, 16));
    EXPECT_FALSE(drawn.isNull());
}

} // namespace
} // namespace kinoru
