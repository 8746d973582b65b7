#include "ToolbarButtonLook.h"

#include <QApplication>
#include <QCursor>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace kinoru {

namespace {

// The family the font's fallback draws kanji in, or empty when it draws them itself.
QString kanjiFamily(const QFont& font)
{
    QTextLayout layout(QStringLiteral("表示"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QString() : runs.first().rawFont().familyName();
}

} // namespace

void alignCaptions(QToolBar& toolbar)
{
    const QList<QToolButton*> buttons = toolbar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    QFont font = toolbar.font();
    const QString family = kanjiFamily(font);
    if (!family.isEmpty() && !font.families().startsWith(family)) {
        font.setFamilies(QStringList{family} + font.families());
        for (QToolButton* button : buttons)
            button->setFont(font);
    }
    int height = 0;
    for (const QToolButton* button : buttons)
        height = std::max(height, button->sizeHint().height());
    for (QToolButton* button : buttons)
        button->setMinimumHeight(height);
}

void restAfterDropDown(QToolButton& button, QMenu& dropDown)
{
    QObject::connect(&dropDown, &QMenu::aboutToHide, &button, [&button] {
        // Once the drop-down has gone and the button has been told it is up.
        QTimer::singleShot(0, &button, [&button] {
            if (button.rect().contains(button.mapFromGlobal(QCursor::pos())))
                return;
            button.setAttribute(Qt::WA_UnderMouse, false);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&button, &leave);
            button.update();
        });
    });
}

} // namespace kinoru
