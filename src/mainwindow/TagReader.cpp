/*
 * Each request is parked in the pending pair, moved into a worker thread by startPending, and its
 * queued result starts whatever was parked meanwhile.
 */
#include "TagReader.h"

#include "platform/NativePath.h"
#include "shell/MediaFacts.h"

namespace kinoru {

TagReader::~TagReader()
{
    // The worker's code uses this object, so it must finish before the members go.
    if (m_worker)
        m_worker->wait();
}

void TagReader::read(quint64 id, const QString& path)
{
    m_pendingId = id;
    m_pendingPath = path;
    if (!m_busy)
        startPending();
}

void TagReader::startPending()
{
    if (m_worker)
        m_worker->wait();  // it has told its result: it is ending, if not gone
    m_worker.reset();
    if (m_pendingId == 0)
        return;
    m_busy = true;
    const quint64 id = std::exchange(m_pendingId, 0);
    const QByteArray nativePath = toNativePath(std::exchange(m_pendingPath, {}));
    m_worker.reset(QThread::create([this, id, nativePath] {
        const MediaFacts facts = probeMedia(nativePath);
        // Queued to this object's thread, so the worker itself never touches m_busy or the pending
        // pair.
        QMetaObject::invokeMethod(this, [this, id, facts] {
            m_busy = false;
            emit tagsRead(id, facts.artist, facts.album, facts.cover, facts.coverSuffix);
            startPending();
        }, Qt::QueuedConnection);
    }));
    m_worker->start();
}

} // namespace kinoru
