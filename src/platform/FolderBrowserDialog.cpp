/*
 * Lets the user choose a folder from a tree that is read level by level, or by typing a path. Each
 * folder item carries its path as bytes and a flag that its subfolders have been read; fill reads
 * them once, when the item opens or when reveal passes through it. Typing runs from pathTyped to
 * reveal and select, and a new current item runs through showPathOfSelection back to the field.
 * Both ways end in updateOk, which sets the OK button from the current item and the typed-path
 * flag.
 */
#include "FolderBrowserDialog.h"

#include "DisplayPath.h"
#include "NativePath.h"
#include "NaturalOrder.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace kinoru {

namespace {

constexpr int kPathRole = Qt::UserRole;        // QByteArray: the folder's bytes; absent on the desktop
constexpr int kFilledRole = Qt::UserRole + 1;  // bool: its subfolders have been read

bool isFolder(int dirFd, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    // Some file systems report DT_UNKNOWN, and a link's type says nothing of its target, so both
    // go on to fstatat, which follows links because its flags are 0. A broken link fails there and
    // is left out.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// Subfolder names of a folder, hidden ones left out; none when it cannot be read.
QStringList subfolders(const QByteArray& folder)
{
    QStringList names;
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        // The leading-dot test also drops "." and "..", which would otherwise make the tree
        // endless.
        if (entry->d_name[0] != '.' && isFolder(dirfd(dir), *entry))
            names.append(fromNativePath(QByteArray(entry->d_name)));
    }
    closedir(dir);
    sortNatural(names);
    return names;
}

QByteArray childPath(const QByteArray& folder, const QString& name)
{
    QByteArray path = folder;
    if (!path.endsWith('/'))
        path.append('/');
    return path + toNativePath(name);
}

bool isFolderPath(const QByteArray& path)
{
    struct stat st {};
    return stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether the folder is the ancestor or itself, by whole names.
bool contains(const QByteArray& ancestor, const QByteArray& folder)
{
    if (ancestor.isEmpty())
        return false;
    if (ancestor == "/" || folder == ancestor)
        return true;
    // Here folder starts with ancestor and is not equal to it, so it is longer and at() stays in
    // range. The slash test keeps "/data/a" from holding "/data/ab".
    return folder.startsWith(ancestor) && folder.at(ancestor.size()) == '/';
}

bool isRemovableMount(const QString& root)
{
    return root.startsWith(u"/media/") || root.startsWith(u"/mnt/") || root.startsWith(u"/run/media/");
}

} // namespace

FolderBrowserDialog::FolderBrowserDialog(const QString& title, const QByteArray& rootPath, bool onlyFileSystem,
                                         QWidget* owner, const QByteArray& startPath)
    : QDialog(owner), m_tree(new QTreeWidget(this)), m_pathField(new QLineEdit(this)),
      m_pathProblem(new QLabel(this)), m_buttons(new QDialogButtonBox(this)),
      m_onlyFileSystem(onlyFileSystem), m_folderIcon(style()->standardIcon(QStyle::SP_DirIcon))
{
    setWindowTitle(QStringLiteral("フォルダの参照"));
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);

    auto* instruction = new QLabel(title, this);
    instruction->setObjectName(QStringLiteral("title"));
    instruction->setWordWrap(true);
    instruction->setTextFormat(Qt::PlainText);

    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);

    auto* pathLabel = new QLabel(QStringLiteral("フォルダ(&F):"), this);
    pathLabel->setBuddy(m_pathField);
    m_pathField->setObjectName(QStringLiteral("folderPath"));
    m_pathField->setPlaceholderText(QStringLiteral("パスを入力すると、そのフォルダを選びます"));
    m_pathField->setAccessibleName(QStringLiteral("フォルダのパス"));
    m_pathProblem->setObjectName(QStringLiteral("pathProblem"));
    m_pathProblem->setTextFormat(Qt::PlainText);
    m_pathProblem->setWordWrap(true);
    m_pathProblem->hide();
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(m_pathField, 1);

    m_buttons->addButton(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    m_buttons->addButton(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction);
    layout->addWidget(m_tree, 1);
    layout->addLayout(pathRow);
    layout->addWidget(m_pathProblem);
    layout->addWidget(m_buttons);
    resize(380, 460);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &FolderBrowserDialog::fill);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &FolderBrowserDialog::showPathOfSelection);
    connect(m_pathField, &QLineEdit::textEdited, this, &FolderBrowserDialog::pathTyped);

    QTreeWidgetItem* root;
    QTreeWidgetItem* first;
    if (rootPath.isEmpty()) {
        root = new QTreeWidgetItem(m_tree, QStringList(desktopName()));
        root->setIcon(0, style()->standardIcon(QStyle::SP_DesktopIcon));
        // The desktop has no path to read, so it counts as read from the start and its children
        // are added here.
        root->setData(0, kFilledRole, true);
        first = addFolder(root, QStringLiteral("ホーム"), toNativePath(QDir::homePath()));
        first->setIcon(0, style()->standardIcon(QStyle::SP_DirHomeIcon));
        addFolder(root, QStringLiteral("ファイルシステム"), QByteArrayLiteral("/"))
            ->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
            if (volume.isValid() && volume.isReady() && isRemovableMount(volume.rootPath()))
                addFolder(root, volume.displayName(), toNativePath(volume.rootPath()))
                    ->setIcon(0, style()->standardIcon(QStyle::SP_DriveCDIcon));
        }
    } else {
        const QString label = rootPath == "/" ? QStringLiteral("ファイルシステム")
                                              : displayPath(fromNativePath(rootPath.sliced(rootPath.lastIndexOf('/') + 1)));
        root = addFolder(nullptr, label, rootPath);
        m_tree->addTopLevelItem(root);
        first = root;
    }
    root->setExpanded(true);
    QTreeWidgetItem* start = startPath.isEmpty() ? nullptr : reveal(startPath);
    select(start ? start : first);
    // Called directly because select sends no signal when the item is already current.
    showPathOfSelection();
}

QTreeWidgetItem* FolderBrowserDialog::addFolder(QTreeWidgetItem* parent, const QString& label, const QByteArray& path)
{
    QTreeWidgetItem* item = folderItem(label, path);
    if (parent)
        parent->addChild(item);
    return item;
}

QTreeWidgetItem* FolderBrowserDialog::folderItem(const QString& label, const QByteArray& path)
{
    auto* item = new QTreeWidgetItem(QStringList(label));
    item->setData(0, kPathRole, path);
    item->setData(0, kFilledRole, false);
    item->setIcon(0, m_folderIcon);
    // An unread folder has no children that would bring up the arrow, so it is forced on; fill
    // lets it go when no subfolders are found.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void FolderBrowserDialog::fill(QTreeWidgetItem* item)
{
    if (item->data(0, kFilledRole).toBool())
        return;
    // Set before the read and left set when the folder cannot be read: the item then stays empty
    // and is not tried again.
    item->setData(0, kFilledRole, true);
    const QByteArray folder = item->data(0, kPathRole).toByteArray();
    const QStringList names = subfolders(folder);
    // Added in one step: the tree lays out its rows once, not once a subfolder.
    QList<QTreeWidgetItem*> children;
    children.reserve(names.size());
    for (const QString& name : names)
        children.append(folderItem(displayPath(name), childPath(folder, name)));
    item->addChildren(children);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void FolderBrowserDialog::updateOk()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    // A typed path that failed blocks OK even though an earlier item is still selected.
    const bool allowed = item && !m_typedPathInvalid && !(m_onlyFileSystem && chosenPath().isEmpty());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(allowed);
}

// Starts at the item with the longest path that holds the folder, then goes down one name at a
// time. With items for "/home/u" and "/", the folder "/home/u/a/b" starts at "/home/u" and leaves
// "/a/b" to walk. A folder that is itself a starting item is returned at once. On failure the
// levels opened so far stay open.
QTreeWidgetItem* FolderBrowserDialog::reveal(const QByteArray& folder)
{
    // From the outermost folder that holds it (home before the file system), down.
    QTreeWidgetItem* item = nullptr;
    QByteArray itemPath;
    const auto consider = [&](QTreeWidgetItem* candidate) {
        const QByteArray path = candidate->data(0, kPathRole).toByteArray();
        if (contains(path, folder) && (!item || path.size() > itemPath.size())) {
            item = candidate;
            itemPath = path;
        }
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_tree->topLevelItem(i);
        consider(top);
        if (!top->data(0, kPathRole).isValid()) {
            for (int j = 0; j < top->childCount(); ++j)
                consider(top->child(j));
        }
    }
    if (!item)
        return nullptr;
    // The split works on the string, and childPath turns each name back into bytes. The two
    // conversions undo each other, so names that are not UTF-8 still compare equal below.
    const QString rest = fromNativePath(folder.sliced(itemPath == "/" ? 1 : itemPath.size()));
    for (const QString& name : rest.split(u'/', Qt::SkipEmptyParts)) {
        // fill comes first so that the children are there to search; an itemExpanded signal then
        // finds them already read.
        fill(item);
        item->setExpanded(true);
        const QByteArray path = childPath(itemPath, name);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i) {
            if (item->child(i)->data(0, kPathRole).toByteArray() == path)
                next = item->child(i);
        }
        if (!next) {
            // A hidden folder, left out of the tree until it is asked for.
            if (!isFolderPath(path))
                return nullptr;
            // A folder made since its parent was read lands here too. It goes after the sorted
            // children, and the next search finds it there.
            next = addFolder(item, displayPath(name), path);
        }
        item = next;
        itemPath = path;
    }
    return item;
}

void FolderBrowserDialog::select(QTreeWidgetItem* item)
{
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
}

// Checks the text after each edit by the user. An empty field is no error: the selection stays and
// no message is shown. A path that cannot be selected leaves the selection alone too, but sets the
// flag that turns OK off.
void FolderBrowserDialog::pathTyped(const QString& text)
{
    QString problem;
    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        // mid(1) drops only the '~', so "~/a" becomes the home folder plus "/a". A form such as
        // "~x" is not expanded and fails the leading-slash test.
        QString path = typed == u"~" || typed.startsWith(u"~/") ? QDir::homePath() + typed.mid(1) : typed;
        // reveal compares paths byte by byte, so "/a/../b/" has to become "/b" first.
        path = QDir::cleanPath(path);
        const QByteArray folder = toNativePath(path);
        QTreeWidgetItem* item = nullptr;
        // reveal runs only once the folder is known to exist, so a null from it gets the second
        // message, not the first.
        if (!path.startsWith(u'/') || !isFolderPath(folder))
            problem = QStringLiteral("フォルダ「%1」が見つかりません。").arg(displayPath(typed));
        else if (!(item = reveal(folder)))
            problem = QStringLiteral("フォルダ「%1」は、ここからは選べません。").arg(displayPath(typed));
        if (item) {
            // select sends currentItemChanged before it returns, and showPathOfSelection would
            // then rewrite the field in mid-typing: "/a/" would lose its last slash. The flag
            // holds that off.
            m_selectingTyped = true;
            select(item);
            m_selectingTyped = false;
        }
    }
    m_typedPathInvalid = !problem.isEmpty();
    m_pathProblem->setText(problem);
    m_pathProblem->setVisible(m_typedPathInvalid);
    // Needed even after select, whose own updateOk ran with the old m_typedPathInvalid.
    updateOk();
}

void FolderBrowserDialog::showPathOfSelection()
{
    // A choice made in the tree replaces the typed text and clears its error. setText sends no
    // textEdited, so pathTyped does not run in return.
    if (!m_selectingTyped) {
        m_pathField->setText(displayPath(fromNativePath(chosenPath())));
        m_typedPathInvalid = false;
        m_pathProblem->hide();
    }
    updateOk();
}

QByteArray FolderBrowserDialog::chosenPath() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->data(0, kPathRole).toByteArray() : QByteArray();
}

QString FolderBrowserDialog::chosenName() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->text(0) : QString();
}

} // namespace kinoru
