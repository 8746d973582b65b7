#include "PlaylistModel.h"

namespace kinoru {

QStringView PlaylistModel::Lines::line(qsizetype i) const
{
    const qsizetype begin = i == 0 ? 0 : qsizetype(ends[size_t(i - 1)]);
    return QStringView(text.data() + begin, qsizetype(ends[size_t(i)]) - begin);
}

PlaylistModel::PlaylistModel(QObject* parent) : QAbstractListModel(parent), m_selection(this)
{
}

void PlaylistModel::Clear()
{
    m_written.text.clear();  // keeps the capacity
    m_written.ends.clear();
    m_selection.clear();
    markChanged();
}

void PlaylistModel::AddItem(QStringView text)
{
    const auto* chars = reinterpret_cast<const char16_t*>(text.utf16());
    m_written.text.insert(m_written.text.end(), chars, chars + text.size());
    m_written.ends.push_back(qsizetype(m_written.text.size()));
    if (!m_flushQueued)
        markChanged();
}

qint16 PlaylistModel::ListCount() const
{
    return qint16(m_written.count());
}

qint16 PlaylistModel::ListIndex() const
{
    const QModelIndexList rows = m_selection.selectedRows();
    if (rows.isEmpty())
        return -1;
    const int row = rows.first().row();
    // A line the view still shows but the store has since dropped is no selection.
    return row < m_written.count() ? qint16(row) : qint16(-1);
}

int PlaylistModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.count());
}

QVariant PlaylistModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return {};
    QString text = m_shown.line(index.row()).toString();
    // Bytes of a file name that are not UTF-8 travel as U+DC80..U+DCFF; show them
    // as the replacement character.
    for (QChar& c : text) {
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF
            && !(&c != text.constData() && (&c - 1)->isHighSurrogate()))
            c = QChar::ReplacementCharacter;
    }
    return text;
}

void PlaylistModel::flush()
{
    m_flushQueued = false;
    beginResetModel();
    m_shown = m_written;  // reuses the buffers' capacity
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
