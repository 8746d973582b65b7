#include "MetafilePlayback.h"

#include "common/KinoruError.h"

#include <utility>

namespace kinoru {

namespace {

// How long a metafile's read runs before the player's area says so.
constexpr int kReadingNoticeDelayMs = 150;

// A metafile's entry may be a network address; everything else the player is
// given is a local file.
bool isNetworkAddress(const QString& target)
{
    return !target.startsWith(u'/') && target.contains(QLatin1String("://"));
}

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
}

void MetafilePlayback::open(QString path)
{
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
    m_unread.clear();
    m_sequence.reset();
}

void MetafilePlayback::onRead(const QString& path, const QList<MetafileEntry>& entries)
{
    m_readingNoticeTimer.stop();
    m_sequence.emplace(path, entries, [this](const QString& target) { return checkTarget(target); });
    // Played or held at its first entry by what was asked meanwhile (play, stop, pause).
    emit opened(m_sequence->start());
}

void MetafilePlayback::onReadFailed(const QString& path, const QString& message)
{
    m_readingNoticeTimer.stop();
    m_sequence.emplace(path, QList<MetafileEntry>{}, [this](const QString& target) { return checkTarget(target); });
    emit openFailed(message);
}

bool MetafilePlayback::checkTarget(const QString& target)
{
    // A network address goes to libmpv as it is; a local file must be playable,
    // and no metafile (libmpv would expand that on its own).
    if (isNetworkAddress(target)) {
        m_checked = PlayableFile{target, target.toUtf8(), PlayableFile::Kind::Media, nullptr};
        return true;
    }
    try {
        m_checked = classifyFile(target);
    } catch (const KinoruError&) {
        return false;
    }
    return m_checked.kind != PlayableFile::Kind::Metafile;
}

} // namespace kinoru
