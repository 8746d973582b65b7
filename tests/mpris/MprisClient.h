/*
 * Sends one bus message per request to the player's object and waits for the reply, so a test
 * reads as plain sequential calls. Property access goes through callProperties, and values read
 * that way are unpacked by plainValue before the test compares them. Signals take another path:
 * after listen has subscribed, they collect in signals_ whenever the event loop runs, including
 * during the wait of a later call.
 */
#pragma once
// The test's side of the bus: reads and writes the player's properties through
// org.freedesktop.DBus.Properties, calls its methods, and records the signals it sends.
#include "mpris/MprisMetadata.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace kinoru::test {

inline constexpr char kRootInterface[] = "org.mpris.MediaPlayer2";
inline constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
inline constexpr char kTrackListInterface[] = "org.mpris.MediaPlayer2.TrackList";

// A value as the bus carried it, with containers taken apart into Qt types.
inline QVariant plainValue(const QVariant& value)
{
    // QtDBus leaves containers it has no ready Qt type for as an undecoded QDBusArgument, so the
    // signature decides the cast. Other signatures fall through and come back unchanged.
    if (value.canConvert<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        if (argument.currentSignature() == QLatin1String("ao"))
            return QVariant::fromValue(qdbus_cast<QList<QDBusObjectPath>>(argument));
        if (argument.currentSignature() == QLatin1String("a{sv}")) {
            QVariantMap map = qdbus_cast<QVariantMap>(argument);
            // Values inside the map can be containers or wrapped variants themselves, such as a
            // metadata map within a GetAll answer, so each is unpacked in turn.
            for (auto it = map.begin(); it != map.end(); ++it)
                it.value() = plainValue(it.value());
            return map;
        }
        if (argument.currentSignature() == QLatin1String("aa{sv}")) {
            QVariantList list;
            for (const QVariantMap& map : qdbus_cast<QList<QVariantMap>>(argument)) {
                QVariantMap plain = map;
                for (auto it = plain.begin(); it != plain.end(); ++it)
                    it.value() = plainValue(it.value());
                list.append(plain);
            }
            return list;
        }
    }
    // A Get reply wraps its value in a variant. Unwrapping and starting again lets a wrapped map
    // pass through the container branch above: QDBusVariant, then QDBusArgument, then QVariantMap.
    if (value.canConvert<QDBusVariant>())
        return plainValue(value.value<QDBusVariant>().variant());
    return value;
}

class MprisClient : public QObject {
    Q_OBJECT
public:
    MprisClient(QDBusConnection connection, QString service) : m_connection(connection), m_service(service) {}

    // Returns the reply as it came, errors included, with its arguments not unpacked; the caller
    // checks the type.
    QDBusMessage call(const char* interface, const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(m_service, QString::fromLatin1(kMprisObjectPath),
                                                              QString::fromLatin1(interface), method);
        message.setArguments(arguments);
        // The player answers from this thread: wait with the event loop running.
        return m_connection.call(message, QDBus::BlockWithGui, 10000);
    }
    QVariant get(const char* interface, const QString& name)
    {
        const QDBusMessage reply = callProperties(QStringLiteral("Get"), {QString::fromLatin1(interface), name});
        // An error reply gives an invalid QVariant, and so does a reply without arguments, since
        // value(0) does not fail on an empty list.
        return reply.type() == QDBusMessage::ReplyMessage ? plainValue(reply.arguments().value(0)) : QVariant();
    }
    // The error name, empty on success.
    QString set(const char* interface, const QString& name, const QVariant& value)
    {
        // The value is wrapped in QDBusVariant because Set takes a variant as its third argument;
        // a bare value would be sent under its own type and the signature would not match.
        const QDBusMessage reply = callProperties(
            QStringLiteral("Set"), {QString::fromLatin1(interface), name, QVariant::fromValue(QDBusVariant(value))});
        return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
    }

    // Every property of an interface, as GetAll gives them.
    QVariantMap getAll(const char* interface)
    {
        const QDBusMessage reply = callProperties(QStringLiteral("GetAll"), {QString::fromLatin1(interface)});
        // An error and an interface without properties both give an empty map.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return plainValue(reply.arguments().value(0)).toMap();
    }

    // Starts recording the player's signals, each as one line: the member name,
    // then its arguments taken apart.
    bool listen()
    {
        const QString path = QString::fromLatin1(kMprisObjectPath);
        bool ok = true;
        // The && stops subscribing at the first failure, so false can mean that some signals are
        // already connected.
        for (const char* name : {"TrackAdded", "TrackRemoved", "TrackListReplaced", "TrackMetadataChanged"})
            ok = ok && m_connection.connect(m_service, path, QString::fromLatin1(kTrackListInterface),
                                            QString::fromLatin1(name), this, SLOT(record(QDBusMessage)));
        ok = ok && m_connection.connect(m_service, path, QString::fromLatin1(kPlayerInterface),
                                        QStringLiteral("Seeked"), this, SLOT(record(QDBusMessage)));
        // This one signal serves all interfaces of the object; its first argument names the
        // interface whose properties changed.
        ok = ok && m_connection.connect(m_service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("PropertiesChanged"), this, SLOT(record(QDBusMessage)));
        return ok;
    }

    // Whole messages in order of arrival, their arguments still as the bus carried them: pass
    // these through plainValue before comparing. Nothing here empties the list, so a test that
    // wants only the signals of its next action clears it first.
    QList<QDBusMessage> signals_;

private slots:
    // Taking a QDBusMessage lets one slot receive signals of differing signatures. It is connected
    // by name through SLOT, so a rename must be made in listen too.
    void record(const QDBusMessage& message) { signals_.append(message); }

private:
    QDBusMessage callProperties(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(m_service, QString::fromLatin1(kMprisObjectPath),
                                                              QStringLiteral("org.freedesktop.DBus.Properties"), method);
        message.setArguments(arguments);
        // As in call, the event loop has to run during the wait, or a player living in this thread
        // could not answer before the ten seconds are up. Slots and timers of the test may
        // therefore run inside a property read.
        return m_connection.call(message, QDBus::BlockWithGui, 10000);
    }

    QDBusConnection m_connection;
    QString m_service;
};

} // namespace kinoru::test
