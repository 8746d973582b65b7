#pragma once
// What FFmpeg's libavformat reads from a media file: the container, its length
// and bit rate, each stream and the common tags. For the properties window.
#include <QByteArray>
#include <QList>
#include <QString>

namespace kinoru {

struct StreamFacts {
    enum class Kind { Video, Audio, Subtitle, Data, Attachment, Other };
    Kind kind = Kind::Other;
    bool coverArt = false;  // a picture attached to a sound file
    QString codec;          // short name, e.g. "mpeg1video"
    QString codecLongName;
    int width = 0;
    int height = 0;
    double frameRate = 0;   // 0 when unknown
    int sampleRate = 0;
    int channels = 0;
    QString channelLayout;  // e.g. "stereo"
};

struct MediaFacts {
    bool probed = false;  // false: error says why nothing could be read
    QString error;
    QString container;    // short name, e.g. "wav"
    QString containerLongName;
    double durationSeconds = -1;  // -1 when unknown
    qint64 bitRate = 0;           // bits per second, 0 when unknown
    QList<StreamFacts> streams;
    QString title;
    QString artist;
    QString album;
    // The first cover picture attached to the file, as stored (a JPEG or PNG
    // file's bytes, at most kMaxCoverBytes), and its file name suffix; empty when none.
    QByteArray cover;
    QString coverSuffix;
};

inline constexpr qsizetype kMaxCoverBytes = 16 * 1024 * 1024;

// Opens the file by its exact bytes, through FFmpeg's file protocol only.
MediaFacts probeMedia(const QByteArray& nativePath);

} // namespace kinoru
