#include "MidiStreamFailures.h"

#include <QMutexLocker>

namespace kinoru {

void MidiStreamFailures::leave(const QByteArray& uri, const QString& reason)
{
    const QMutexLocker lock(&m_mutex);
    // The newest reason for a uri is the one its failing load stands for.
    m_waiting.removeIf([&](const auto& waiting) { return waiting.first == uri; });
    m_waiting.append({uri, reason});
    while (m_waiting.size() > kMostWaiting)
        m_waiting.removeFirst();
}

QString MidiStreamFailures::take(const QByteArray& uri)
{
    const QMutexLocker lock(&m_mutex);
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting[i].first == uri)
            return m_waiting.takeAt(i).second;
    }
    return {};
}

} // namespace kinoru
