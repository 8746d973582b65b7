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

// The font the fallback draws kanji in, or an invalid one when the font draws them itself.
QRawFont kanjiFont(const QFont& font)
{
    QTextLayout layout(QStringLiteral("表示"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QRawFont() : runs.first().rawFont();
}

bool drawsEvery(const QRawFont& font, const QList<QToolButton*>& buttons)
{
    for (const QToolButton* button : buttons) {
        for (const QChar c : button->text()) {
            if (!c.isSpace() && !font.supportsCharacter(c))
                return false;
        }
    }
    return true;
}

} // namespace

void alignCaptions(QToolBar& toolbar)
{
    const QList<QToolButton*> buttons = toolbar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    QFont font = toolbar.font();
    const QRawFont kanji = kanjiFont(font);
    const QString family = kanji.isValid() ? kanji.familyName() : QString();
    if (!family.isEmpty() && !font.families().startsWith(family)) {
        font.setFamilies(QStringList{family} + font.families());
        // Where that font has every glyph of the captions, nothing is merged in:
        // the captions look the same, and fontconfig is not asked for a list of
        // fallback fonts for each of their scripts (four lists, before the map).
        if (drawsEvery(kanji, buttons))
            font.setStyleStrategy(QFont::NoFontMerging);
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
