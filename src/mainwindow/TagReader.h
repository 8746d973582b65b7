#pragma once
// Reads a media file's artist and album tags and its cover picture (FFmpeg's
// libavformat, as the properties window reads them) on a thread of its own, one
// file at a time: a file asked for while another is read waits, and a newer
// request replaces it.
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

namespace kinoru {

class TagReader : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TagReader() override;

    // Reads the tags of path, told back with the id it was asked with.
    void read(quint64 id, const QString& path);

signals:
    // cover: the picture's bytes as stored in the file, coverSuffix its kind ("jpg", "png"); empty when none.
    void tagsRead(quint64 id, const QString& artist, const QString& album, const QByteArray& cover,
                  const QString& coverSuffix);

private:
    void startPending();

    std::unique_ptr<QThread> m_worker;
    bool m_busy = false;      // a file is read, and its result not told yet
    quint64 m_pendingId = 0;  // 0: nothing waits
    QString m_pendingPath;
};

} // namespace kinoru
