#pragma once
// The window's layout pass (its Resize handler) and the splitter drag, as
// arithmetic on the controls' rectangles in single-precision twips. Each
// statement runs on its own: one that would give a control a negative width or
// height is skipped and the next one runs.
#include "ControlRect.h"

#include <QSizeF>
#include <functional>

namespace kinoru {

struct LayoutControls {
    ControlRect& List1;
    ControlRect& Label1;
    ControlRect& Text1;
    ControlRect& MediaPlayer1;
    ControlRect& Picture1;
    const ControlRect& StatusBar1;  // docked: read only
    const ControlRect& Toolbar1;    // docked: read only
};

class WindowLayout {
public:
    // The window's outer size in twips: frame, caption and menu bar included.
    using OuterSize = std::function<QSizeF()>;

    WindowLayout(LayoutControls controls, OuterSize outerSize);

    void layOut();

    // The splitter Label1; X is in twips from the splitter's left edge.
    void beginDrag();
    void dragTo(float X);
    void endDrag();

    bool isDragging() const { return m_dragging; }
    // A drag of the splitter stops where the player would become narrower than
    // this (its controls bar's least width); 0, as at start, sets no such bound.
    void setLeastPlayerWidth(float twips) { m_leastPlayerWidth = twips; }

private:
    // Set from the press on the splitter to its release.
    bool m_dragging = false;
    float m_leastPlayerWidth = 0.0f;
    LayoutControls m_c;
    OuterSize m_outerSize;
};

} // namespace kinoru
