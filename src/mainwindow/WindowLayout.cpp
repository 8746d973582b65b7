#include "WindowLayout.h"

#include "common/Statements.h"

#include <algorithm>

namespace kinoru {

namespace {

void statement(const std::function<void()>& body)
{
    runStatement(OnFailure::SkipStatement, body);
}

} // namespace

WindowLayout::WindowLayout(LayoutControls controls, OuterSize outerSize)
    : m_c(controls), m_outerSize(std::move(outerSize))
{
}

void WindowLayout::layOut()
{
    const QSizeF outer = m_outerSize();
    const float W = float(outer.width());
    const float H = float(outer.height());
    ControlRect& list = m_c.List1;
    ControlRect& label = m_c.Label1;
    ControlRect& text = m_c.Text1;
    ControlRect& player = m_c.MediaPlayer1;
    ControlRect& picture = m_c.Picture1;

    statement([&] {
        player.move(list.width(), 1590.0f, W - 20.0f - list.width(),
                    H - m_c.StatusBar1.height() - m_c.Toolbar1.height() - 1100.0f - 270.0f);
    });
    // The height above reckons with the outer size, whose frame, caption and
    // menu bar vary with the desktop: the player's area ends where the status
    // bar begins, or the status bar would cover the bottom of its controls.
    statement([&] {
        const float room = m_c.StatusBar1.top() - player.top();
        if (player.height() > room)
            player.setHeight(room);
    });
    statement([&] { list.setHeight(H - (list.top() + 950.0f)); });
    // So does the list's (a compositor's own title bar, drawn by Qt on Wayland,
    // is taller than the frame the pass reckons with).
    statement([&] {
        const float room = m_c.StatusBar1.top() - list.top();
        if (list.height() > room)
            list.setHeight(room);
    });
    statement([&] { player.setLeft(list.left() + list.width() + label.width()); });
    statement([&] { player.setWidth(W - list.left() - list.width() - label.width() - 140.0f); });
    statement([&] { text.setLeft(list.left() + list.width() + label.width()); });
    statement([&] { text.setWidth(W - list.left() - list.width() - label.width() - 140.0f); });
    statement([&] { picture.setLeft(player.width() / 2.0f - picture.width() / 2.0f + player.left()); });
    statement([&] { picture.setTop(player.height() / 2.0f - picture.height() / 2.0f + player.top() - 40.0f); });
    statement([&] { text.setWidth(W - text.left() - 130.0f); });
}

void WindowLayout::beginDrag()
{
    m_dragging = true;
    m_c.MediaPlayer1.setVisible(false);
    m_c.Picture1.setVisible(false);
}

void WindowLayout::dragTo(float X)
{
    if (!m_dragging)
        return;
    ControlRect& list = m_c.List1;
    ControlRect& label = m_c.Label1;
    ControlRect& player = m_c.MediaPlayer1;
    // The splitter stays inside the client area, its left edge between 0 and
    // the client width less its own, so that it can always be dragged back: a
    // move past an edge goes only as far as the edge. A docked bar spans the
    // client area, so its width is the client width.
    const float maxLeft = std::max(0.0f, m_c.StatusBar1.width() - label.width());
    float x = std::clamp(label.left() + X, 0.0f, maxLeft) - label.left();
    // Nor does it narrow the player below its least width (the pass leaves the
    // player 140 twips short of the window's edge); a player narrower already
    // may still be widened.
    if (m_leastPlayerWidth > 0.0f && x > 0.0f) {
        const float W = float(m_outerSize().width());
        const float room = W - list.left() - list.width() - label.width() - 140.0f - m_leastPlayerWidth;
        x = std::min(x, std::max(0.0f, room));
    }
    statement([&] { list.setWidth(list.width() + x); });
    statement([&] { label.setLeft(label.left() + x); });
    statement([&] { player.setLeft(list.left() + list.width() + label.width()); });
    statement([&] {
        const float W = float(m_outerSize().width());
        player.setWidth(W - list.left() - list.width() - label.width());
    });
    statement([&] { layOut(); });
}

void WindowLayout::endDrag()
{
    m_dragging = false;
    m_c.MediaPlayer1.setVisible(true);
    m_c.Picture1.setVisible(true);
}

} // namespace kinoru
