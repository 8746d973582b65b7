#include "MidiSongHandoff.h"

#include <QMutexLocker>

namespace kinoru {

void MidiSongHandoff::leave(const QByteArray& uri, std::shared_ptr<const MidiSong> song)
{
    const QMutexLocker lock(&m_mutex);
    m_waiting.append({uri, std::move(song)});
    while (m_waiting.size() > kMostWaiting)
        m_waiting.removeFirst();
}

std::shared_ptr<const MidiSong> MidiSongHandoff::take(const QByteArray& uri)
{
    const QMutexLocker lock(&m_mutex);
    // The oldest first: loads of one file in a row are opened in their order.
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting[i].first == uri) {
            std::shared_ptr<const MidiSong> song = std::move(m_waiting[i].second);
            m_waiting.removeAt(i);
            return song;
        }
    }
    return nullptr;
}

} // namespace kinoru
