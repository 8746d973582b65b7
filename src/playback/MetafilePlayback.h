#pragma once
// A metafile given as the current file: its read on a worker thread
// (MetafileLoad), the notice of a read that takes long, and once it is read
// the sequence of its entries (MetafileSequence), each target checked before
// it is loaded. The engine loads the entries this hands it.
#include "MetafileLoad.h"
#include "MetafileSequence.h"
#include "PlayableFile.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

namespace kinoru {

class MetafilePlayback : public QObject {
    Q_OBJECT
public:
    explicit MetafilePlayback(MetafileLoad::Reader reader, QObject* parent = nullptr);

    // Drops the metafile before and starts reading path. By value: the
    // caller's path is often the sequence's own, dropped here.
    void open(QString path);
    // Cancels the read under way, if any.
    void cancelRead();
    // Cancels the read under way and keeps its path: unreadPath() names it.
    void stopRead();
    bool isReading() const { return m_load.isReading(); }
    // Drops the metafile, the read under way and a read a stop cut short.
    void reset();

    // A metafile whose read a stop cut short, or empty.
    const QString& unreadPath() const { return m_unread; }
    // A metafile's read is over (read or failed) and it is still the one given.
    bool isOpen() const { return m_sequence.has_value(); }
    // Only while isOpen().
    const QString& path() const { return m_sequence->path(); }
    MetafileSequence::Step targetFailed() { return m_sequence->targetFailed(); }
    MetafileSequence::Step targetPlayedToEnd() { return m_sequence->targetPlayedToEnd(); }
    // The target a Load step names, as the sequence's check looked at it just now.
    const PlayableFile& checkedTarget() const { return m_checked; }

signals:
    // The read has taken long enough for the player's area to say so.
    void readingNoticeDue();
    // The metafile is read: first is its first step (load, end or failure).
    void opened(const MetafileSequence::Step& first);
    // The read failed; message says why, in the user's words.
    void openFailed(const QString& message);

private:
    void onRead(const QString& path, const QList<MetafileEntry>& entries);
    void onReadFailed(const QString& path, const QString& message);
    // The sequence's check of a metafile's target; the target looked at stays in m_checked.
    bool checkTarget(const QString& target);

    // Reads the metafile given on a worker thread; its outcome starts m_sequence.
    MetafileLoad m_load;
    std::optional<MetafileSequence> m_sequence;
    // The notice of a read under way shows only once the read has taken this
    // long, so a small metafile does not flash it.
    QTimer m_readingNoticeTimer;
    QString m_reading;        // the metafile being read
    QString m_unread;         // a metafile whose read a stop cancelled: play reads it again
    PlayableFile m_checked;   // the metafile target looked at last
};

} // namespace kinoru
