#pragma once
// What of the splitter Label1 the user sees and takes hold of. The bar is drawn
// only as tall as the list beside it, and the mouse takes hold of it a few
// pixels beyond the drawn bar on either side: there the pointer shows the
// splitter's arrow, and a press, every move of the drag that follows and its
// release reach Label1 as if they were on it, measured from its own left edge,
// so the splitter's handlers and the layout stay as they are. Nothing is drawn
// for the margin: the neighbours' events are taken where they arrive.
#include <QObject>
#include <QPointer>
#include <initializer_list>

class QMouseEvent;
class QPointF;
class QWidget;
class QWindow;

namespace kinoru {

class SplitterGrip : public QObject {
    Q_OBJECT
public:
    // Pixels the grip reaches beyond the drawn bar on each side.
    static constexpr int kMargin = 4;

    // neighbours: the widgets beside the bar whose mouse the margin takes.
    SplitterGrip(QWidget& splitter, QWidget& list, std::initializer_list<QWidget*> neighbours);

    // The mouse is over the bar or its margin, beside the list.
    bool inGrip(const QMouseEvent& event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The part of the bar drawn: beside the list only.
    void clipBar();
    void showArrow(QWidget* widget, bool shown);
    // A point of the screen in the bar's own coordinates.
    QPointF onBar(QPointF global) const;
    void forward(const QMouseEvent& event);

    QWidget& m_splitter;
    QWidget& m_list;
    bool m_dragging = false;               // a press in the margin began a drag
    bool m_forwarding = false;             // an event is on its way to the bar
    QPointer<QWidget> m_arrowShownOn;      // the neighbour showing the splitter's arrow
    // The window, which sees every move first: a neighbour's children take its
    // arrow, and a move that one of them keeps never reaches the neighbour.
    QPointer<QWindow> m_window;
};

} // namespace kinoru
