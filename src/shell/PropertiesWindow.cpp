#include "PropertiesWindow.h"

#include "shell/PropertyRows.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kinoru {

PropertiesWindow::PropertiesWindow(const QByteArray& nativePath, QWidget* owner)
    // A dialog of the owner's, not modal: the window system is told whose it is
    // (WM_TRANSIENT_FOR on X11, the toplevel's parent on Wayland), keeps it over
    // the owner and places it by it.
    : QWidget(owner, Qt::Dialog), m_tree(new QTreeWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);  // the main window decides when the program ends
    setObjectName(QStringLiteral("PropertiesWindow"));

    const FileFacts file = readFileFacts(nativePath);
    MediaFacts media;
    if (file.regularFile)
        media = probeMedia(nativePath);  // a FIFO or device could block the window
    else if (file.readable)
        media.error = QStringLiteral("通常のファイルではないため、メディアの情報は読み取りません。");
    else
        media.error = QStringLiteral("ファイルを読み取れないため、メディアの情報はわかりません。");
    setWindowTitle(QStringLiteral("%1 のプロパティ").arg(file.name));

    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("項目"), QStringLiteral("値")});
    m_tree->setRootIsDecorated(false);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QTreeWidgetItem* section = nullptr;
    for (const PropertyRow& row : describeProperties(file, media)) {
        if (!section || section->text(0) != row.section) {
            section = new QTreeWidgetItem(m_tree, {row.section});
            section->setFirstColumnSpanned(true);
            QFont bold = section->font(0);
            bold.setBold(true);
            section->setFont(0, bold);
            section->setFlags(Qt::ItemIsEnabled);
        }
        auto* item = new QTreeWidgetItem(section, {row.label, row.value});
        item->setToolTip(1, row.value);
    }
    m_tree->expandAll();
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addWidget(buttons);
    resize(560, 520);
}

} // namespace kinoru
