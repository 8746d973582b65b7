/*
 * Turns file and media facts into a flat list of section, label and value rows in display order.
 * describeProperties adds the file's rows, the media's, one section for each stream through
 * addStreamRows, and last the tags. Rows of the same section stay next to each other, since the
 * window groups them by comparing neighbours. An unknown length or rate and an empty tag get no
 * row; a failed read gets a status row with its reason.
 */
#include "PropertyRows.h"

#include <QLocale>
#include <cmath>

namespace kinoru {

namespace {

const QLocale& numbers()
{
    // Fixed to Japanese, so the grouping of digits does not follow the user's own locale.
    static const QLocale locale(QLocale::Japanese, QLocale::Japan);  // 1,234,567
    return locale;
}

QString kindName(const StreamFacts& stream)
{
    switch (stream.kind) {
    case StreamFacts::Kind::Video: return stream.coverArt ? QStringLiteral("カバー画像") : QStringLiteral("映像");
    case StreamFacts::Kind::Audio: return QStringLiteral("音声");
    case StreamFacts::Kind::Subtitle: return QStringLiteral("字幕");
    case StreamFacts::Kind::Data: return QStringLiteral("データ");
    case StreamFacts::Kind::Attachment: return QStringLiteral("添付ファイル");
    case StreamFacts::Kind::Other: break;
    }
    // Placed after the switch, so a value without a case of its own also gets a name.
    return QStringLiteral("その他");
}

QString withLongName(const QString& shortName, const QString& longName)
{
    // Both names go in through one arg call, so a "%2" inside the first name is not taken for a
    // placeholder. An empty or identical long name is dropped rather than shown twice.
    return longName.isEmpty() || longName == shortName ? shortName : QStringLiteral("%1（%2）").arg(shortName, longName);
}

void addStreamRows(QList<PropertyRow>& rows, int number, const StreamFacts& stream)
{
    // The number keeps two streams of the same kind apart; without it two audio tracks in a row
    // would merge under one heading.
    const QString section = QStringLiteral("ストリーム %1（%2）").arg(number).arg(kindName(stream));
    rows.append({section, QStringLiteral("コーデック"), withLongName(stream.codec, stream.codecLongName)});
    if (stream.kind == StreamFacts::Kind::Video) {
        if (stream.width > 0 && stream.height > 0)
            rows.append({section, QStringLiteral("解像度"), QStringLiteral("%1 × %2").arg(stream.width).arg(stream.height)});
        // Six significant digits without trailing zeros: 30000/1001 shows as 29.97 and 25 as 25.
        if (stream.frameRate > 0)
            rows.append({section, QStringLiteral("フレームレート"),
                         QStringLiteral("%1 fps").arg(QString::number(stream.frameRate, 'g', 6))});
    } else if (stream.kind == StreamFacts::Kind::Audio) {
        if (stream.sampleRate > 0)
            rows.append({section, QStringLiteral("サンプリングレート"),
                         QStringLiteral("%1 Hz").arg(numbers().toString(stream.sampleRate))});
        // Two channels with a known layout read "2（stereo）"; without one, just "2".
        if (stream.channels > 0)
            rows.append({section, QStringLiteral("チャンネル"),
                         stream.channelLayout.isEmpty()
                             ? QString::number(stream.channels)
                             : QStringLiteral("%1（%2）").arg(stream.channels).arg(stream.channelLayout)});
    }
}

} // namespace

QString readableSize(qint64 bytes)
{
    // Returning here for small sizes also means the loop below runs at least once, so unit is no
    // longer -1 when it indexes the table.
    if (bytes < 1024)
        return QStringLiteral("%1 バイト").arg(bytes);
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = double(bytes);
    int unit = -1;
    // 1536 is divided once and gives 1.50 KiB; 10485760 is divided twice and gives 10.0 MiB. The
    // bound on unit keeps it at the last name in the table.
    while (value >= 1024 && unit < 5) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(QString::number(value, 'f', value < 10 ? 2 : 1), QLatin1String(units[unit]));
}

QString readableDuration(double seconds)
{
    // Rounding to whole milliseconds before splitting lets a carry pass upwards: 59.9996 seconds
    // reads 0:01:00.000, not 0:00:60.000. Likewise 3725.5 seconds gives 3725500 ms and
    // 1:02:05.500. Hours are neither padded nor limited.
    const qint64 ms = std::llround(seconds * 1000);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000)
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QList<PropertyRow> describeProperties(const FileFacts& file, const MediaFacts& media)
{
    QList<PropertyRow> rows;
    const QString fileSection = QStringLiteral("ファイル");
    rows.append({fileSection, QStringLiteral("名前"), file.name});
    rows.append({fileSection, QStringLiteral("場所"), file.folder});
    if (!file.mimeType.isEmpty())
        rows.append({fileSection, QStringLiteral("種類"), withLongName(file.mimeType, file.mimeComment)});
    // Without a successful stat the size is still -1 and the time invalid, so the reason is shown
    // in their place.
    if (!file.readable) {
        rows.append({fileSection, QStringLiteral("状態"), file.error});
    } else {
        rows.append({fileSection, QStringLiteral("サイズ"),
                     QStringLiteral("%1（%2 バイト）").arg(readableSize(file.size), numbers().toString(file.size))});
        rows.append({fileSection, QStringLiteral("更新日時"),
                     file.modified.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))});
    }

    const QString mediaSection = QStringLiteral("メディア");
    if (!media.probed) {
        rows.append({mediaSection, QStringLiteral("状態"), media.error});
        // The other media fields hold only their defaults when probing failed, so no stream or tag
        // rows follow.
        return rows;
    }
    rows.append({mediaSection, QStringLiteral("コンテナ"), withLongName(media.container, media.containerLongName)});
    // A length of 0 is known and gets a row; -1 stands for unknown.
    if (media.durationSeconds >= 0)
        rows.append({mediaSection, QStringLiteral("再生時間"), readableDuration(media.durationSeconds)});
    // Dividing by 1000.0 keeps the fraction for rounding: 1411200 bits per second shows as 1,411
    // kbit/s.
    if (media.bitRate > 0)
        rows.append({mediaSection, QStringLiteral("ビットレート"),
                     QStringLiteral("%1 kbit/s").arg(numbers().toString(std::llround(media.bitRate / 1000.0)))});
    rows.append({mediaSection, QStringLiteral("ストリーム数"), QString::number(media.streams.size())});
    // Streams are numbered from 1 for the reader, while the list counts from 0.
    for (qsizetype i = 0; i < media.streams.size(); ++i)
        addStreamRows(rows, int(i + 1), media.streams[i]);

    const QString tagSection = QStringLiteral("タグ");
    // A section exists only through its rows, so a file without tags shows no tag heading.
    if (!media.title.isEmpty())
        rows.append({tagSection, QStringLiteral("タイトル"), media.title});
    if (!media.artist.isEmpty())
        rows.append({tagSection, QStringLiteral("アーティスト"), media.artist});
    if (!media.album.isEmpty())
        rows.append({tagSection, QStringLiteral("アルバム"), media.album});
    return rows;
}

} // namespace kinoru
