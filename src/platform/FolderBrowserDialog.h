#pragma once
// The shell's folder browser: the instruction text above a folder tree, OK and
// Cancel. The tree is rooted at a given folder or at a virtual desktop item that
// holds the home folder, the file-system root and the mounted volumes. Folders
// are read when first opened, with the system's own directory calls. A path
// typed into the field above the tree selects that folder; the field shows the
// path of the folder selected in the tree.
#include <QByteArray>
#include <QDialog>
#include <QIcon>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kinoru {

class FolderBrowserDialog : public QDialog {
    Q_OBJECT
public:
    // rootPath: the root folder's bytes, or empty for the desktop. onlyFileSystem:
    // OK is offered only on items with a file-system path.
    // startPath: the folder selected at first (its bytes), when it lies under the
    // root; otherwise the first folder is.
    FolderBrowserDialog(const QString& title, const QByteArray& rootPath, bool onlyFileSystem,
                        QWidget* owner = nullptr, const QByteArray& startPath = {});

    // The current item's path (empty for the desktop) and its shown name.
    QByteArray chosenPath() const;
    QString chosenName() const;

    static QString desktopName() { return QStringLiteral("デスクトップ"); }

private:
    QTreeWidgetItem* addFolder(QTreeWidgetItem* parent, const QString& label, const QByteArray& path);
    // A folder's item, not yet in the tree.
    QTreeWidgetItem* folderItem(const QString& label, const QByteArray& path);
    void fill(QTreeWidgetItem* item);
    void updateOk();
    // The folder's item, the tree opened down to it; null when it is not under the root.
    QTreeWidgetItem* reveal(const QByteArray& folder);
    void select(QTreeWidgetItem* item);
    void pathTyped(const QString& text);
    void showPathOfSelection();

    QTreeWidget* m_tree;
    QLineEdit* m_pathField;
    QLabel* m_pathProblem;  // why the typed path selects nothing
    QDialogButtonBox* m_buttons;
    bool m_typedPathInvalid = false;
    bool m_selectingTyped = false;  // the field keeps what is being typed
    bool m_onlyFileSystem;
    // Every folder's item shows the same icon: the style is asked once.
    QIcon m_folderIcon;
};

} // namespace kinoru
