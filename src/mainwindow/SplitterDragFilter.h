#pragma once
// The splitter's mouse: a press begins a drag, each move drags the splitter to
// the pointer's x (in twips of the splitter), the release ends it.
#include <QObject>

namespace kinoru {

class Twips;
class WindowLayout;

class SplitterDragFilter : public QObject {
    Q_OBJECT
public:
    // Both must outlive the filter.
    SplitterDragFilter(WindowLayout& layout, const Twips& twips, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowLayout& m_layout;
    const Twips& m_twips;
};

} // namespace kinoru
