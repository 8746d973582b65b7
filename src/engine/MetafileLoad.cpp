#include "MetafileLoad.h"

#include "common/KinoruError.h"
#include "media/MetafileBudget.h"

#include <QFileInfo>
#include <exception>
#include <utility>

namespace kinoru {

MetafileLoad::MetafileLoad(Reader reader, QObject* parent) : QObject(parent), m_reader(std::move(reader))
{
    m_pool.setMaxThreadCount(1);
    // The worker thread stays for the next metafile a while, then goes.
    m_pool.setExpiryTimeout(30000);
}

MetafileLoad::~MetafileLoad()
{
    cancel();
    // The worker refers to this object until it returns; cancelled, that is soon.
    m_pool.waitForDone();
}

void MetafileLoad::start(const QString& path)
{
    cancel();
    const quint64 request = ++m_request;
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    m_reading = true;
    m_pool.start([this, request, path, cancelled = m_cancelled, reader = m_reader] {
        Outcome outcome;
        try {
            MetafileBudget budget(cancelled.get());
            outcome.entries = reader(path, budget);
            outcome.targets = checkMetafileTargets(outcome.entries, budget);
        } catch (const MetafileReadCancelled&) {
            return;  // no failure of the file: nobody waits for it any more
        } catch (const KinoruError& e) {
            outcome.failure = e.message();
        } catch (const std::exception&) {
            // Out of memory, most likely: the file fails like any unreadable one.
            outcome.failure = QStringLiteral("「%1」を読み込めませんでした。").arg(QFileInfo(path).fileName());
        }
        if (cancelled->load())
            return;
        // Back on this object's thread; dropped there when another read has started since.
        QMetaObject::invokeMethod(
            this, [this, request, path, outcome = std::move(outcome)] { finish(request, path, outcome); },
            Qt::QueuedConnection);
    });
}

void MetafileLoad::cancel()
{
    if (m_cancelled)
        m_cancelled->store(true);
    m_cancelled.reset();
    m_reading = false;
}

void MetafileLoad::finish(quint64 request, const QString& path, const Outcome& outcome)
{
    if (request != m_request || !m_reading)
        return;
    m_reading = false;
    m_cancelled.reset();
    if (outcome.failure.isEmpty())
        emit entriesRead(path, outcome.entries, outcome.targets);
    else
        emit readFailed(path, outcome.failure);
}

} // namespace kinoru
