/*
 * Answers the player's D-Bus properties and commands by forwarding them to the backend, keeping no
 * playing state of its own. Most calls pass straight through; volume, seeking and positioning are
 * first checked or brought into range, because the values come from other programs. Opening a URI
 * is refused with an error reply.
 */
#include "MprisPlayerAdaptor.h"

#include "MprisBackend.h"
#include "MprisMetadata.h"

#include <QDBusContext>
#include <algorithm>
#include <cmath>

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
    // NaN compares false with both bounds, so the clamp would let it through to the backend.
    if (std::isnan(volume))
        return;
    m_backend.setVolume(std::clamp(volume, 0.0, 1.0));
}

qlonglong MprisPlayerAdaptor::position() const
{
    return m_backend.positionUs();
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return m_backend.trackCount() > 0;
}

bool MprisPlayerAdaptor::canPlay() const
{
    // A current entry is enough even when the list is empty.
    return m_backend.trackCount() > 0 || m_backend.currentTrack().id != 0;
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
    // At 5 s an offset of -8 s gives -3 s, which becomes 0.
    const qint64 target = std::max<qint64>(0, m_backend.positionUs() + offset);
    // A length of 0 means unknown, so the target then goes to the backend without an upper limit.
    // Landing exactly on the end is still a seek.
    if (length > 0 && target > length) {
        m_backend.next();
        return;
    }
    m_backend.setPositionUs(target);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    const quint64 current = m_backend.currentTrack().id;
    // The id check drops a request meant for a track that has since changed. Ruling out 0 first
    // matters, since a foreign path also maps to 0 and would match when nothing is current.
    if (current == 0 || mprisTrackId(trackId) != current || !m_backend.canSeek())
        return;
    if (position < 0 || position > m_backend.lengthUs())
        return;
    m_backend.setPositionUs(position);
}

void MprisPlayerAdaptor::OpenUri(const QString&)
{
    // The cast yields null when the parent is no QDBusContext, and calledFromDBus() is false for a
    // direct C++ call; either way there is no caller to answer.
    auto* context = dynamic_cast<QDBusContext*>(parent());
    if (context && context->calledFromDBus())
        context->sendErrorReply(QDBusError::NotSupported,
                       QStringLiteral("Kinoru はウィンドウで選ばれたファイルだけを追加します。ほかのプログラムからは開けません。"));
}

} // namespace kinoru
