#pragma once
// The playlist's lines as a Qt item model. ListRefresh hands it the store and the
// count; a line is formed only when the view reads it, so an edit costs what it
// changes, not what the list holds. The view learns of the changes once per turn
// of the event loop, not once per edit: until then it is shown the paths it was
// told last, so what it draws always agrees with its row count.
// The marked row, the line whose file the player holds (PlayingEntry), answers
// kCurrentRole with true and says so to screen readers; the view draws it
// marked, its text and the selection untouched.
#include "ListView.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QString>
#include <vector>

namespace kinoru {

struct PlaylistStore;

class PlaylistModel : public QAbstractListModel, public ListView {
    Q_OBJECT
public:
    // True on the marked row, absent elsewhere.
    static constexpr int kCurrentRole = Qt::UserRole + 1;

    explicit PlaylistModel(QObject* parent = nullptr);

    // ListView: answers at once from what the store gave, whatever the view was told.
    void Clear() override;
    void AddItem(const PlaylistLines& lines) override;
    qint16 ListCount() const override;
    qint16 ListIndex() const override;

    // The selection the view shares; at most one line is selected.
    QItemSelectionModel* selectionModel() { return &m_selection; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The marked entry by its slot number (0 for none); the view redraws the
    // rows it leaves and reaches.
    void setCurrentEntry(qint32 slot);
    qint32 currentEntry() const { return m_current; }

    // Tells the view of every change since the last time. Queued by the first
    // change of each turn of the event loop; callable directly.
    void flush();

private:
    // The line of a row as the user reads it.
    QString shownLine(int row) const;
    void markChanged();

    const PlaylistStore* m_store = nullptr;  // the store the lines come from
    qint32 m_written = 0;                    // lines the store gave
    // Entry paths as the view was told them (shared with the store, not copied).
    std::vector<QString> m_shown;
    qint32 m_current = 0;                    // slot of the marked entry
    bool m_flushQueued = false;
    QItemSelectionModel m_selection;
};

} // namespace kinoru
