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

    void Form_Resize();

    // The splitter Label1; X is in twips from the splitter's left edge.
    void Label1_MouseDown();
    void Label1_MouseMove(float X);
    void Label1_MouseUp();

    // -1 while a splitter drag is under way, 0 otherwise.
    qint16 booSplitDrag = 0;

private:
    LayoutControls m_c;
    OuterSize m_outerSize;
};

} // namespace kinoru
