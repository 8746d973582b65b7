#pragma once
// Why a MIDI song could not be opened, handed back from the synthesis stream
// that libmpv opens on its own thread (and that reads and parses the file
// there) to the player, which shows it in the user's words instead of
// libmpv's bare "could not be loaded". A reason is left for each failed open
// and taken by the player as that load fails; one never taken (a cue dropped
// before it became current) gives way to newer ones.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <utility>

namespace kinoru {

class MidiStreamFailures {
public:
    // The stream for uri could not be opened, for reason. Any thread.
    void leave(const QByteArray& uri, const QString& reason);
    // The reason left for uri, taken out; empty when there is none. Any thread.
    QString take(const QByteArray& uri);

private:
    // The current file's and the cued file's, and one being replaced.
    static constexpr qsizetype kMostWaiting = 3;

    QMutex m_mutex;
    QList<std::pair<QByteArray, QString>> m_waiting;
};

} // namespace kinoru
