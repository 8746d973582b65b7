#pragma once
// The desktop's media controls (MPRIS2): the player object on the session bus
// with its root, Player and TrackList interfaces, and the signals that tell the
// desktop what changed. Registration never blocks: the name is asked for with an
// asynchronous call, and without a session bus nothing is registered at all.
// When another Kinoru holds the name, this one takes the instance name
// org.mpris.MediaPlayer2.kinoru.instance<PID>.
//
// Edits of the list are gathered over one turn of the event loop: a few are sent
// one by one (TrackAdded, TrackRemoved), many at once (a folder) as one
// TrackListReplaced, each batch followed by PropertiesChanged with Tracks
// invalidated. An entry's metadata that changed (its length, its tags) goes out
// as TrackMetadataChanged. PropertiesChanged carries only what differs from what
// was sent last.
#include "TrackIdList.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace kinoru {

class MprisBackend;
class MprisPlayerAdaptor;
class MprisTrackListAdaptor;

// The exported object itself; its D-Bus context lets an adaptor answer a call with an error.
class MprisService : public QObject, public QDBusContext {
    Q_OBJECT
public:
    // More edits than this in one turn go out as one TrackListReplaced.
    static constexpr size_t kMaxEditSignals = 32;

    explicit MprisService(MprisBackend& backend, QObject* parent = nullptr);
    ~MprisService() override;

    // Exports the object on the bus and asks for the name; a bus that is not
    // connected is left alone. Call once.
    void registerOn(QDBusConnection bus);
    // The same on the session bus, connected to on a thread of its own so that
    // nothing here waits for the bus; the object is exported once the connection
    // is there. Call once.
    void registerOnSessionBus();
    // The bus name held; empty until the bus grants one (or when it never does).
    QString serviceName() const { return m_serviceName; }

signals:
    // The bus granted a name, or refused both.
    void registrationFinished(bool registered);

private:
    void requestName(const QString& name, bool instanceFallback);
    void queueEdit(const TrackIdList::Edit& edit);
    void queueMetadataChange(quint64 id);
    void sendEdits();
    void sendMetadataChanges();
    void sendPlayerChanges();
    void sendPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    QVariantMap playerProperties() const;

    MprisBackend& m_backend;
    MprisPlayerAdaptor* m_player;
    MprisTrackListAdaptor* m_trackList;
    QDBusConnection m_bus{QString()};
    bool m_exported = false;
    QString m_serviceName;
    std::vector<TrackIdList::Edit> m_pendingEdits;
    QSet<quint64> m_pendingMetadata;  // entries whose metadata changed this turn
    QTimer m_sendTimer;
    QVariantMap m_sentPlayer;  // the Player properties as last sent
    std::unique_ptr<QThread> m_connecting;
};

} // namespace kinoru
