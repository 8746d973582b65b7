#pragma once
// Media files for the player's tests, made on demand in one temporary folder per
// test program: each kind is written once, the first time a test asks for it.
#include "fixtures/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kinoru::test {

class PlaybackMedia {
public:
    QString dir() const { return m_dir.path(); }

    // testsrc pattern with a tone, MPEG-1 video and MP2 audio.
    QString video(double seconds) { return make(QStringLiteral("video-%1.mpg").arg(seconds), [&](const QString& p) { return makeVideo(p, seconds); }); }
    QString avi(double seconds) { return make(QStringLiteral("video-%1.avi").arg(seconds), [&](const QString& p) { return makeVideo(p, seconds); }); }
    QString wav(double seconds) { return make(QStringLiteral("tone-%1.wav").arg(seconds), [&](const QString& p) { return writeWav(p, seconds); }); }
    QString mp3(double seconds)
    {
        return make(QStringLiteral("tone-%1.mp3").arg(seconds), [&](const QString& p) {
            return runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-c:a", "libmp3lame", p});
        });
    }
    // A plain white 320x240 picture, so the drawn area can be measured exactly.
    QString whiteCard(double seconds)
    {
        return make(QStringLiteral("white-%1.mpg").arg(seconds), [&](const QString& p) {
            return runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("color=c=white:s=320x240:r=25:d=%1").arg(seconds),
                              "-c:v", "mpeg1video", "-q:v", "2", "-f", "mpeg", p});
        });
    }
    // A plain grey (128) 320x240 picture, whose colour a blended or washed-out
    // picture changes.
    QString greyCard(double seconds)
    {
        return make(QStringLiteral("grey-%1.mpg").arg(seconds), [&](const QString& p) {
            return runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("color=c=0x808080:s=320x240:r=25:d=%1").arg(seconds),
                              "-c:v", "mpeg1video", "-q:v", "2", "-f", "mpeg", p});
        });
    }
    // Bytes that no demuxer takes for media.
    QString corrupt()
    {
        return make(QStringLiteral("corrupt.mpg"), [](const QString& p) {
            QFile f(p);
            QByteArray junk;
            for (int i = 0; i < 64 * 1024; ++i)
                junk.append(char((i * 7919 + 13) % 251));
            return f.open(QIODevice::WriteOnly) && f.write(junk) == junk.size();
        });
    }

private:
    template <typename Maker>
    QString make(const QString& name, Maker maker)
    {
        const QString path = m_dir.filePath(name);
        if (!QFileInfo::exists(path) && !maker(path))
            return {};
        return path;
    }

    QTemporaryDir m_dir;
};

} // namespace kinoru::test
