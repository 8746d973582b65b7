#pragma once
// Reads a metafile on a worker thread, and looks at the targets of its entries
// there (MetafileTargets) within the same budget, so the window answers however
// long the read takes. One read at a time: starting another or cancelling stops the one
// under way within milliseconds (MetafileReader's cancellation), and what it
// would have found is dropped. The outcome comes back on the thread that owns
// this object, as one of its two signals, for the read started last only.
#include "MetafileTargets.h"
#include "media/MetafileEntry.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

namespace kinoru {

class MetafileBudget;

class MetafileLoad : public QObject {
    Q_OBJECT
public:
    // What reads the metafile on the worker thread: readMetafile, or a test's
    // stand-in. It spends from budget, throws KinoruError for a failure and
    // MetafileReadCancelled once the budget's read is cancelled; it must touch
    // nothing of this object's thread.
    using Reader = std::function<QList<MetafileEntry>(const QString& path, MetafileBudget& budget)>;

    explicit MetafileLoad(Reader reader, QObject* parent = nullptr);
    // Cancels the read under way and waits for the worker, which then stops
    // within milliseconds; nothing is reported after.
    ~MetafileLoad() override;

    // Starts reading path, cancelling the read under way.
    void start(const QString& path);
    // Cancels the read under way, if any: neither signal follows for it.
    void cancel();
    bool isReading() const { return m_reading; }

signals:
    // The read started last has found its entries; targets holds those that may be played.
    void entriesRead(const QString& path, const QList<MetafileEntry>& entries, const MetafileTargets& targets);
    // The read started last has failed; message says why, in the user's words.
    void readFailed(const QString& path, const QString& message);

private:
    struct Outcome {
        QList<MetafileEntry> entries;
        MetafileTargets targets;
        QString failure;  // empty when the entries were read
    };
    void finish(quint64 request, const QString& path, const Outcome& outcome);

    Reader m_reader;
    // One worker: a read cancelled is over before the next one starts.
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<bool>> m_cancelled;  // the flag of the read under way
    quint64 m_request = 0;                           // the read started last
    bool m_reading = false;
};

} // namespace kinoru
