/*
 * Turns track ids into D-Bus object paths and back, and a track into the metadata map sent on the
 * bus. Both directions share one prefix, so a path made from an id reads back as that id, and 0
 * stands for no track both ways.
 */
#include "MprisMetadata.h"

#include <QStringList>

namespace kinoru {

namespace {
const QString kTrackPrefix = QStringLiteral("/org/kinoru/Kinoru/Track/");
}

QDBusObjectPath mprisTrackPath(quint64 id)
{
    return QDBusObjectPath(id == 0 ? QString::fromLatin1(kMprisNoTrack) : kTrackPrefix + QString::number(id));
}

quint64 mprisTrackId(const QDBusObjectPath& path)
{
    const QString text = path.path();
    if (!text.startsWith(kTrackPrefix))
        return 0;
    bool ok = false;
    // Text after the prefix that is not a whole decimal number of 64 bits, such as "12x" or
    // nothing at all, clears ok and so counts as no track.
    const quint64 id = QStringView(text).mid(kTrackPrefix.size()).toULongLong(&ok);
    return ok ? id : 0;
}

QVariantMap mprisMetadata(const MprisTrack& track, qint64 lengthUs)
{
    if (track.id == 0)
        return {};
    QVariantMap map{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(mprisTrackPath(track.id))},
        {QStringLiteral("xesam:title"), track.title},
        {QStringLiteral("xesam:url"), track.url},
    };
    if (lengthUs > 0)
        map.insert(QStringLiteral("mpris:length"), QVariant::fromValue(qlonglong(lengthUs)));
    if (!track.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!track.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), track.album);
    if (!track.artUrl.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), track.artUrl);
    return map;
}

} // namespace kinoru
