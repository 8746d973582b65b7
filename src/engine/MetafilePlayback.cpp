#include "MetafilePlayback.h"

#include <utility>

namespace kinoru {

namespace {

// How long a metafile's read runs before the player's area says so.
constexpr int kReadingNoticeDelayMs = 150;
// How long an entry's open runs before the area says so: a good file opens
// well within it.
constexpr int kOpeningNoticeDelayMs = 1000;

} // namespace

MetafilePlayback::MetafilePlayback(MetafileLoad::Reader reader, QObject* parent)
    : QObject(parent), m_load(std::move(reader))
{
    connect(&m_load, &MetafileLoad::entriesRead, this, &MetafilePlayback::onRead);
    connect(&m_load, &MetafileLoad::readFailed, this, &MetafilePlayback::onReadFailed);
    m_readingNoticeTimer.setSingleShot(true);
    m_readingNoticeTimer.setInterval(kReadingNoticeDelayMs);
    connect(&m_readingNoticeTimer, &QTimer::timeout, this, [this] {
        if (m_load.isReading())
            emit readingNoticeDue();
    });
    m_openingNoticeTimer.setSingleShot(true);
    m_openingNoticeTimer.setInterval(kOpeningNoticeDelayMs);
    connect(&m_openingNoticeTimer, &QTimer::timeout, this, [this] {
        if (m_sequence)
            emit openingNoticeDue(m_checked.path);
    });
}

void MetafilePlayback::open(QString path)
{
    stopOpenClock();
    m_sequence.reset();
    m_unread.clear();
    m_reading = path;
    m_load.start(path);
    m_readingNoticeTimer.start();
}

void MetafilePlayback::cancelRead()
{
    m_load.cancel();
    m_readingNoticeTimer.stop();
}

void MetafilePlayback::stopRead()
{
    if (!m_load.isReading())
        return;
    m_unread = m_reading;
    cancelRead();
}

void MetafilePlayback::reset()
{
    cancelRead();
    stopOpenClock();
    m_unread.clear();
    m_sequence.reset();
    m_targets.clear();
}

MetafileSequence::Step MetafilePlayback::targetFailed()
{
    const qint64 openMs = m_openClock.isValid() ? m_openClock.elapsed() : 0;
    stopOpenClock();
    return m_sequence->targetFailed(openMs);
}

MetafileSequence::Step MetafilePlayback::targetPlayedToEnd()
{
    stopOpenClock();
    return m_sequence->targetPlayedToEnd();
}

void MetafilePlayback::entryLoading()
{
    m_openClock.start();
    m_openingNoticeTimer.start();
}

void MetafilePlayback::entryOpened()
{
    // Opened, it no longer counts as failing to open, whatever follows.
    stopOpenClock();
}

void MetafilePlayback::stopOpenClock()
{
    m_openClock.invalidate();
    m_openingNoticeTimer.stop();
}

void MetafilePlayback::onRead(const QString& path, const QList<MetafileEntry>& entries, const MetafileTargets& targets)
{
    m_readingNoticeTimer.stop();
    m_targets = targets;
    m_sequence.emplace(path, entries, [this](const QString& target) { return checkTarget(target); });
    // Played or held at its first entry by what was asked meanwhile (play, stop, pause).
    emit opened(m_sequence->start());
}

void MetafilePlayback::onReadFailed(const QString& path, const QString& message)
{
    m_readingNoticeTimer.stop();
    m_targets.clear();
    m_sequence.emplace(path, QList<MetafileEntry>{}, [this](const QString& target) { return checkTarget(target); });
    emit openFailed(message);
}

bool MetafilePlayback::checkTarget(const QString& target)
{
    const auto found = m_targets.constFind(target);
    if (found == m_targets.cend())
        return false;
    m_checked = *found;
    return true;
}

} // namespace kinoru
