#pragma once
// Kinoru's own properties window for one file: name, folder, type, size,
// modified time and the media facts, in a two-column tree. Non-modal; it is
// deleted when closed and never keeps the program running on its own.
#include <QByteArray>
#include <QWidget>

class QTreeWidget;

namespace kinoru {

class PropertiesWindow : public QWidget {
    Q_OBJECT
public:
    // Reads the facts at once; owner (may be null) is the window it belongs to.
    explicit PropertiesWindow(const QByteArray& nativePath, QWidget* owner = nullptr);

    QTreeWidget* tree() const { return m_tree; }

private:
    QTreeWidget* m_tree;
};

} // namespace kinoru
