#pragma once
// A metafile given as the current file: its read on a worker thread
// (MetafileLoad), which also looks at every target, the notices of a read and
// of an entry's open that take long, and once it is read the sequence of its
// entries (MetafileSequence), with the time its failing entries took. The
// engine loads the entries this hands it and tells how each went.
#include "MetafileLoad.h"
#include "MetafileSequence.h"
#include "PlayableFile.h"

#include <QElapsedTimer>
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
    // A new pass from the first entry, as a stop asks.
    MetafileSequence::Step restart() { return m_sequence->start(); }
    MetafileSequence::Step targetFailed();
    MetafileSequence::Step targetPlayedToEnd();
    // The target a Load step names, as the worker looked at it.
    const PlayableFile& checkedTarget() const { return m_checked; }
    // The engine has given libmpv the target of a Load step, and libmpv has
    // opened it: the time of a failing open counts from the first to the second.
    void entryLoading();
    void entryOpened();

signals:
    // The read has taken long enough for the player's area to say so.
    void readingNoticeDue();
    // The entry given to libmpv has taken long enough to open for the area to say so.
    void openingNoticeDue(const QString& target);
    // The metafile is read: first is its first step (load, end or failure).
    void opened(const MetafileSequence::Step& first);
    // The read failed; message says why, in the user's words.
    void openFailed(const QString& message);

private:
    void onRead(const QString& path, const QList<MetafileEntry>& entries, const MetafileTargets& targets);
    void onReadFailed(const QString& path, const QString& message);
    // The sequence's check of a metafile's target, by the worker's verdicts; the
    // target looked at stays in m_checked.
    bool checkTarget(const QString& target);
    void stopOpenClock();

    // Reads the metafile given on a worker thread; its outcome starts m_sequence.
    MetafileLoad m_load;
    std::optional<MetafileSequence> m_sequence;
    // The notice of a read under way shows only once the read has taken this
    // long, so a small metafile does not flash it.
    QTimer m_readingNoticeTimer;
    QTimer m_openingNoticeTimer;
    QElapsedTimer m_openClock;  // since the entry under way was given to libmpv
    QString m_reading;        // the metafile being read
    QString m_unread;         // a metafile whose read a stop cancelled: play reads it again
    MetafileTargets m_targets; // the targets that may be loaded, with what each is
    PlayableFile m_checked;   // the metafile target looked at last
};

} // namespace kinoru
