/*
 * Keeps two states apart: the count last written through Clear and AddItem, and the paths the view
 * was told. Both writers call markChanged, which queues a single flush; flush takes the store's
 * paths into m_shown inside a model reset, and rowCount and data read only that list. ListCount
 * and ListIndex use the written count, so they can be ahead of the view until flush has run.
 */
#include "PlaylistModel.h"

#include "PlaylistLines.h"
#include "PlaylistStore.h"

namespace kinoru {

PlaylistModel::PlaylistModel(QObject* parent) : QAbstractListModel(parent), m_selection(this)
{
}

void PlaylistModel::Clear()
{
    // With the count at 0, flush reads nothing through m_store, so this also works while m_store
    // is still null.
    m_written = 0;
    m_selection.clear();
    markChanged();
}

void PlaylistModel::AddItem(const PlaylistLines& lines)
{
    m_store = &lines.store();
    m_written = lines.count();
    markChanged();
}

qint16 PlaylistModel::ListCount() const
{
    // The store's capacity of 10000 fits a qint16, which reaches 32767.
    return qint16(m_written);
}

qint16 PlaylistModel::ListIndex() const
{
    const QModelIndexList rows = m_selection.selectedRows();
    if (rows.isEmpty())
        return -1;
    const int row = rows.first().row();
    // A line the view still shows but the store has since dropped is no selection.
    return row < m_written ? qint16(row) : qint16(-1);
}

int PlaylistModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant PlaylistModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return shownLine(index.row());
    case Qt::AccessibleDescriptionRole:
        return index.row() + 1 == m_current ? QStringLiteral("再生中") : QVariant();
    case kCurrentRole:
        return index.row() + 1 == m_current ? QVariant(true) : QVariant();
    default:
        return {};
    }
}

QString PlaylistModel::shownLine(int row) const
{
    QString text = playlistLine(row + 1, m_shown[size_t(row)]);
    // Bytes of a file name that are not UTF-8 travel as U+DC80..U+DCFF; show them
    // as the replacement character.
    for (QChar& c : text) {
        // A low surrogate right after a high one is half of a real character and stays: U+1F480 is
        // stored as D83D DC80. The first character has none before it, hence the address test.
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF
            && !(&c != text.constData() && (&c - 1)->isHighSurrogate()))
            c = QChar::ReplacementCharacter;
    }
    return text;
}

void PlaylistModel::setCurrentEntry(qint32 slot)
{
    if (slot == m_current)
        return;
    const qint32 left = m_current;
    m_current = slot;
    // Rows count from 0, slots from 1; a slot beyond the rows shown marks none.
    for (const qint32 row : {left - 1, slot - 1}) {
        // Going from slot 0 to slot 3 gives rows -1 and 2, so only row 2 is announced.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row), index(row), {kCurrentRole, Qt::AccessibleDescriptionRole});
    }
}

void PlaylistModel::flush()
{
    // Cleared before the reset, so a change made while the reset's signals run queues another
    // flush.
    m_flushQueued = false;
    beginResetModel();
    m_shown.resize(size_t(m_written));
    for (qint32 n = 1; n <= m_written; ++n)
        m_shown[size_t(n - 1)] = m_store->strFiles[size_t(n)];
    endResetModel();
}

void PlaylistModel::markChanged()
{
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, &PlaylistModel::flush, Qt::QueuedConnection);
}

} // namespace kinoru
