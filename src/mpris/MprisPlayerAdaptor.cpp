/*
 * Translates the properties and commands of the player interface into calls on the backend and
 * keeps no playing state of its own, so a read asks the backend afresh. Plain commands pass
 * straight through, while rate, volume and the two seeking commands first check or limit their
 * values, which come from other programs. Seeked is only declared by the adaptor; its owner emits
 * it.
 */
#include "MprisPlayerAdaptor.h"

#include "MprisBackend.h"
#include "MprisMetadata.h"

#include <QDBusContext>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kinoru {

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* object, MprisBackend& backend)
    : QDBusAbstractAdaptor(object), m_backend(backend)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    switch (m_backend.playbackState()) {
    case MprisPlaybackState::Playing: return QStringLiteral("Playing");
    case MprisPlaybackState::Paused: return QStringLiteral("Paused");
    case MprisPlaybackState::Stopped: break;
    }
    return QStringLiteral("Stopped");
}

double MprisPlayerAdaptor::rate() const
{
    return m_backend.rate();
}

double MprisPlayerAdaptor::minimumRate() const
{
    return m_backend.minimumRate();
}

double MprisPlayerAdaptor::maximumRate() const
{
    return m_backend.maximumRate();
}

void MprisPlayerAdaptor::setRate(double rate)
{
    // Tested before the range check: 0 lies below the default minimum of 1.0 and would be dropped
    // there instead of pausing.
    if (rate == 0) {
        m_backend.pause();
        return;
    }
    // QtDBus answers a property write itself, so a value out of range can only be
    // left alone: NaN and anything outside MinimumRate to MaximumRate change nothing.
    if (!(rate >= m_backend.minimumRate() && rate <= m_backend.maximumRate()))
        return;
    if (rate != m_backend.rate())
        m_backend.setRate(rate);
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return mprisMetadata(m_backend.currentTrack(), m_backend.lengthUs());
}

double MprisPlayerAdaptor::volume() const
{
    return m_backend.volume();
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    // std::clamp does not catch NaN: its comparisons come out false, and NaN would reach the
    // backend.
    if (std::isnan(volume))
        return;  // left alone, as a Rate out of range
    m_backend.setVolume(std::clamp(volume, 0.0, 1.0));
}

qlonglong MprisPlayerAdaptor::position() const
{
    return m_backend.positionUs();
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return m_backend.canGoNext();
}

bool MprisPlayerAdaptor::canGoPrevious() const
{
    return m_backend.canGoPrevious();
}

bool MprisPlayerAdaptor::canPlay() const
{
    return m_backend.canPlay();
}

bool MprisPlayerAdaptor::canPause() const
{
    return m_backend.canPause();
}

bool MprisPlayerAdaptor::canSeek() const
{
    return m_backend.canSeek();
}

void MprisPlayerAdaptor::Next()
{
    m_backend.next();
}

void MprisPlayerAdaptor::Previous()
{
    m_backend.previous();
}

void MprisPlayerAdaptor::Pause()
{
    m_backend.pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_backend.playPause();
}

void MprisPlayerAdaptor::Stop()
{
    m_backend.stop();
}

void MprisPlayerAdaptor::Play()
{
    m_backend.play();
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    if (!m_backend.canSeek())
        return;
    const qint64 length = m_backend.lengthUs();
    const qint64 position = m_backend.positionUs();
    // position is 0 or more, so only a forward step can pass the top.
    qint64 target = 0;
    // Tested by subtraction, as the sum itself could overflow, which is undefined for signed
    // numbers. With position 10 and the largest offset, 10 > max - max holds and target becomes
    // the maximum.
    if (offset > 0 && position > std::numeric_limits<qint64>::max() - offset)
        target = std::numeric_limits<qint64>::max();
    else
        target = std::max<qint64>(0, position + offset);
    // With a length of 200 s, a step from 190 s by 15 s calls next(), while one by 10 s lands on
    // the end and is still a seek. An unknown length (0) sets no upper bound.
    if (length > 0 && target > length) {
        m_backend.next();
        return;
    }
    m_backend.setPositionUs(target);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    const quint64 current = m_backend.currentTrack().id;
    // The id keeps a client that lags behind from moving the new track to a place meant for the
    // one before. A foreign path reads as 0, which cannot match once current is known not to be 0.
    if (current == 0 || mprisTrackId(trackId) != current || !m_backend.canSeek())
        return;
    // While the length is unknown (0), only position 0 passes.
    if (position < 0 || position > m_backend.lengthUs())
        return;
    m_backend.setPositionUs(position);
}

void MprisPlayerAdaptor::OpenUri(const QString&)
{
    // The cast gives null when the parent has no call context; calledFromDBus() is false for a
    // direct C++ call, which has no caller to answer.
    auto* context = dynamic_cast<QDBusContext*>(parent());
    if (context && context->calledFromDBus())
        context->sendErrorReply(QDBusError::NotSupported,
                       QStringLiteral("Kinoru はウィンドウで選ばれたファイルだけを追加します。ほかのプログラムからは開けません。"));
}

} // namespace kinoru
