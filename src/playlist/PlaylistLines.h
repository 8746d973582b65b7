#pragma once
// The lines the playlist's list shows, and what a list needs to form any of them
// when it is read: the store's paths and how many lines there are. Line n (from 1)
// is the decimal digits of n, two spaces, then FileTitle of entry n's path.
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace kinoru {

struct PlaylistStore;

// The line of entry n with the given path.
QString playlistLine(qint32 n, QStringView path);

class PlaylistLines {
public:
    // Lines 1 to count of the store's entries; the store must hold them until
    // the list is cleared again.
    PlaylistLines(const PlaylistStore& store, qint32 count) : m_store(store), m_count(count) {}

    qint32 count() const { return m_count; }
    const PlaylistStore& store() const { return m_store; }
    // Entry n's path and line, n from 1 to count().
    const QString& path(qint32 n) const;
    QString line(qint32 n) const { return playlistLine(n, path(n)); }

private:
    const PlaylistStore& m_store;
    qint32 m_count;
};

} // namespace kinoru
