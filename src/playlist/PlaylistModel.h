#pragma once
// The playlist's lines as a Qt item model, built for a store that clears and
// appends every line on every edit (a 10000-file import appends 50 million lines).
// Lines are kept in one reused character buffer, so Clear and AddItem allocate
// nothing once the buffer has grown; the view learns of the changes once per turn
// of the event loop, not once per line or per refresh.
#include "ListView.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <vector>

namespace kinoru {

class PlaylistModel : public QAbstractListModel, public ListView {
    Q_OBJECT
public:
    explicit PlaylistModel(QObject* parent = nullptr);

    // ListView: answers at once from what the store wrote, whatever the view was told.
    void Clear() override;
    void AddItem(QStringView text) override;
    qint16 ListCount() const override;
    qint16 ListIndex() const override;

    // The selection the view shares; at most one line is selected.
    QItemSelectionModel* selectionModel() { return &m_selection; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Tells the view of every change since the last time. Queued by the first
    // change of each turn of the event loop; callable directly.
    void flush();

private:
    // Lines stored end to end in one buffer; ends[i] is where line i stops.
    struct Lines {
        std::vector<char16_t> text;
        std::vector<quint32> ends;  // 10000 lines of at most ~1000 characters fit easily
        qsizetype count() const { return qsizetype(ends.size()); }
        QStringView line(qsizetype i) const;
    };

    void markChanged();

    Lines m_written;  // what the store wrote
    Lines m_shown;    // what the view has been told
    bool m_flushQueued = false;
    QItemSelectionModel m_selection;
};

} // namespace kinoru
