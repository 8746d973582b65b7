#pragma once
// Pictures of one size kept under text keys in the order they were added;
// a toolbar button names its picture by key.
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kinoru {

class ImageList {
public:
    explicit ImageList(QSize pictureSize) : m_size(pictureSize) {}

    QSize pictureSize() const { return m_size; }
    void add(const QString& key, const QPixmap& picture);
    QStringList keys() const { return m_keys; }
    // Throws KinoruError for a key the list does not hold.
    QPixmap picture(const QString& key) const;

private:
    QSize m_size;
    QStringList m_keys;
    QList<QPixmap> m_pictures;
};

} // namespace kinoru
