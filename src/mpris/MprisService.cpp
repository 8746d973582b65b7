/*
 * Publishes the player on D-Bus and tells clients what has changed. registerOn exports the
 * adaptors, takes a snapshot of the player's properties and asks for the service name. From then
 * on most backend signals only note pending work and start a timer, so a burst of changes goes out
 * as one round: list edits, then track metadata, then the player properties that differ from the
 * snapshot. Seeked alone goes out at once. Changes before the export are not queued, as no client
 * can have read the older state.
 */
#include "MprisService.h"

#include "MprisBackend.h"
#include "MprisMetadata.h"
#include "MprisPlayerAdaptor.h"
#include "MprisRootAdaptor.h"
#include "MprisTrackListAdaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>

namespace kinoru {

namespace {

constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
constexpr char kTrackListInterface[] = "org.mpris.MediaPlayer2.TrackList";
// RequestName: fail at once rather than wait in the queue; the answer for "granted".
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;

} // namespace

MprisService::MprisService(MprisBackend& backend, QObject* parent)
    : QObject(parent), m_backend(backend), m_player(new MprisPlayerAdaptor(this, backend)),
      m_trackList(new MprisTrackListAdaptor(this, backend))
{
    // No member keeps this adaptor: as a child of this object it is exported with the others and
    // deleted with it.
    new MprisRootAdaptor(this, backend);
    // QtDBus can marshal these types only once they are registered, so this comes before any
    // export.
    qDBusRegisterMetaType<MprisMetadataList>();
    qDBusRegisterMetaType<MprisTrackPaths>();

    m_sendTimer.setSingleShot(true);
    // With interval 0 the timer fires when control is back in the event loop, so ten edits made in
    // one handler share one timeout.
    m_sendTimer.setInterval(0);
    connect(&m_sendTimer, &QTimer::timeout, this, [this] {
        sendEdits();
        sendMetadataChanges();
        sendPlayerChanges();
    });
    const auto later = [this] {
        if (m_exported && !m_sendTimer.isActive())
            m_sendTimer.start();
    };
    connect(&backend, &MprisBackend::playbackStateChanged, this, later);
    connect(&backend, &MprisBackend::currentTrackChanged, this, later);
    connect(&backend, &MprisBackend::volumeChanged, this, later);
    connect(&backend, &MprisBackend::rateChanged, this, later);
    connect(&backend, &MprisBackend::capabilitiesChanged, this, later);
    // The current entry's length is part of its metadata in the list too.
    connect(&backend, &MprisBackend::lengthChanged, this, [this] { queueMetadataChange(m_backend.currentTrack().id); });
    connect(&backend, &MprisBackend::trackMetadataChanged, this, &MprisService::queueMetadataChange);
    // A jump cannot wait for the round to find it: the position is not among the compared
    // properties.
    connect(&backend, &MprisBackend::seeked, this, [this](qint64 us) {
        if (m_exported)
            emit m_player->Seeked(us);
    });
    connect(&backend, &MprisBackend::trackAdded, this, [this](quint64 id, quint64 afterId) {
        queueEdit({TrackIdList::Edit::Kind::Added, id, afterId});
    });
    connect(&backend, &MprisBackend::trackRemoved, this,
            [this](quint64 id) { queueEdit({TrackIdList::Edit::Kind::Removed, id}); });
    connect(&backend, &MprisBackend::tracksReplaced, this,
            [this] { queueEdit({TrackIdList::Edit::Kind::Replaced}); });
}

MprisService::~MprisService()
{
    // The thread's function uses this object, so it must have ended before the members go. A
    // registerOn call it has queued but that has not run is dropped by Qt with the receiver.
    if (m_connecting)
        m_connecting->wait();
    if (!m_exported)
        return;
    m_bus.unregisterObject(QString::fromLatin1(kMprisObjectPath));
    if (!m_serviceName.isEmpty())
        m_bus.unregisterService(m_serviceName);
}

void MprisService::registerOn(QDBusConnection bus)
{
    if (m_exported || !bus.isConnected())
        return;
    // The adaptors answer from the start; the name follows when the bus grants it.
    if (!bus.registerObject(QString::fromLatin1(kMprisObjectPath), this, QDBusConnection::ExportAdaptors))
        return;
    m_bus = bus;
    m_exported = true;
    // The baseline for sendPlayerChanges: clients can read the properties from here on, so only
    // later differences need sending.
    m_sentPlayer = playerProperties();
    requestName(QString::fromLatin1(kMprisServiceName), true);
}

void MprisService::registerOnSessionBus()
{
    // The pointer stays set after the thread has ended, so only the first call starts one.
    if (m_connecting)
        return;
    m_connecting.reset(QThread::create([this] {
        // Blocks this thread only, until the bus has answered (or is found missing).
        const QDBusConnection bus = QDBusConnection::sessionBus();
        // Queued so that registerOn runs in this object's thread, where its timer and adaptors
        // live, and not in the worker.
        QMetaObject::invokeMethod(this, [this, bus] { registerOn(bus); }, Qt::QueuedConnection);
    }));
    m_connecting->start();
}

void MprisService::requestName(const QString& name, bool instanceFallback)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    // QtDBus derives the message's signature from the C++ types, and RequestName takes a string
    // and an unsigned 32-bit flag; hence the constant is a uint.
    call << name << kDoNotQueue;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, name, instanceFallback] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        // A reply without an error can still be a refusal, as when another process owns the name,
        // so the value is checked too.
        if (!reply.isError() && reply.value() == kPrimaryOwner) {
            m_serviceName = name;
            emit registrationFinished(true);
            return;
        }
        if (instanceFallback) {
            // A second running copy with process id 4242 asks for
            // org.mpris.MediaPlayer2.kinoru.instance4242. Passing false ends the chain: after two
            // failed names, false is reported.
            requestName(name + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid()),
                        false);
            return;
        }
        emit registrationFinished(false);
    });
}

void MprisService::queueMetadataChange(quint64 id)
{
    if (!m_exported)
        return;
    // Id 0 has no entry to report, but the timer still starts, since the player's own Metadata may
    // have changed. The set merges repeated changes of one entry.
    if (id != 0)
        m_pendingMetadata.insert(id);
    if (!m_sendTimer.isActive())
        m_sendTimer.start();
}

void MprisService::queueEdit(const TrackIdList::Edit& edit)
{
    if (!m_exported)
        return;
    // Past the count that goes out one by one, only the replacement is kept.
    const bool replacing = !m_pendingEdits.empty() && m_pendingEdits.back().kind == TrackIdList::Edit::Kind::Replaced;
    // A waiting replacement covers whatever follows it, because the list is read only when the
    // round is sent.
    if (!replacing)
        m_pendingEdits.push_back(edit);
    if (m_pendingEdits.size() > kMaxEditSignals)
        m_pendingEdits.assign(1, {TrackIdList::Edit::Kind::Replaced});
    if (!m_sendTimer.isActive())
        m_sendTimer.start();
}

void MprisService::sendEdits()
{
    if (m_pendingEdits.empty())
        return;
    std::vector<TrackIdList::Edit> edits;
    // Taken out before anything is emitted, so an edit queued meanwhile waits for the next round.
    edits.swap(m_pendingEdits);
    m_trackList->tracksEdited();

    // An added entry already gone again, or a clearing, cannot be told edit by edit.
    bool replaced = edits.size() > kMaxEditSignals;
    // The backend is asked about the present, not the moment of the edit: if 7 was added and
    // removed within one round and is not current, track(7).id is 0 and the whole round becomes
    // one TrackListReplaced.
    for (const TrackIdList::Edit& edit : edits)
        replaced = replaced || edit.kind == TrackIdList::Edit::Kind::Replaced
                   || (edit.kind == TrackIdList::Edit::Kind::Added && m_backend.track(edit.id).id == 0);
    if (replaced) {
        emit m_trackList->TrackListReplaced(m_trackList->tracks(), mprisTrackPath(m_backend.currentTrack().id));
    } else {
        for (const TrackIdList::Edit& edit : edits) {
            if (edit.kind == TrackIdList::Edit::Kind::Removed)
                emit m_trackList->TrackRemoved(mprisTrackPath(edit.id));
            else
                emit m_trackList->TrackAdded(m_trackList->trackMetadata(edit.id), mprisTrackPath(edit.afterId));
        }
    }
    // Tracks itself is not sent: it may be long, and MPRIS has clients read it again.
    sendPropertiesChanged(QString::fromLatin1(kTrackListInterface), {}, {QStringLiteral("Tracks")});
}

void MprisService::sendMetadataChanges()
{
    if (m_pendingMetadata.isEmpty())
        return;
    const QSet<quint64> ids = std::exchange(m_pendingMetadata, {});
    for (const quint64 id : ids) {
        // Read only now, so an entry changed several times is told once, in its latest state.
        const QVariantMap metadata = m_trackList->trackMetadata(id);
        if (!metadata.isEmpty())
            emit m_trackList->TrackMetadataChanged(mprisTrackPath(id), metadata);
    }
}

// QtDBus does not send PropertiesChanged for an adaptor's properties, so the message is built by
// hand. The signal's signature fixes the order of the arguments: `changed` holds names with their
// new values, `invalidated` only names whose values clients must fetch.
void MprisService::sendPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                         const QStringList& invalidated)
{
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kMprisObjectPath),
                                                     QString::fromLatin1(kPropertiesInterface),
                                                     QStringLiteral("PropertiesChanged"));
    signal << interface << changed << invalidated;
    m_bus.send(signal);
}

// The keys go out as they stand, so they must be the exact D-Bus property names, and a property
// missing here is never announced by sendPlayerChanges. Position is left out because it advances
// steadily while playing; LoopStatus and CanControl are constants of the adaptor.
QVariantMap MprisService::playerProperties() const
{
    return {
        {QStringLiteral("PlaybackStatus"), m_player->playbackStatus()},
        {QStringLiteral("Metadata"), m_player->metadata()},
        {QStringLiteral("Volume"), m_player->volume()},
        {QStringLiteral("Rate"), m_player->rate()},
        {QStringLiteral("MinimumRate"), m_player->minimumRate()},
        {QStringLiteral("MaximumRate"), m_player->maximumRate()},
        {QStringLiteral("CanGoNext"), m_player->canGoNext()},
        {QStringLiteral("CanGoPrevious"), m_player->canGoPrevious()},
        {QStringLiteral("CanPlay"), m_player->canPlay()},
        {QStringLiteral("CanPause"), m_player->canPause()},
        {QStringLiteral("CanSeek"), m_player->canSeek()},
    };
}

void MprisService::sendPlayerChanges()
{
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    // States are compared, not signals counted: a pause undone before the round leaves
    // PlaybackStatus at "Playing" on both sides, and it is not sent.
    for (auto it = now.begin(); it != now.end(); ++it)
        if (m_sentPlayer.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    m_sentPlayer = now;
    if (!changed.isEmpty())
        sendPropertiesChanged(QString::fromLatin1(kPlayerInterface), changed, {});
}

} // namespace kinoru
