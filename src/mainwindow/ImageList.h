#pragma once
// Pictures of one size kept under text keys in the order they were added;
// a toolbar button names its picture by key. Each is an icon, drawn at the
// device pixel ratio of whatever paints it: a window moved to a screen of
// another scale shows it sharp there too.
#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kinoru {

class ImageList {
public:
    explicit ImageList(QSize pictureSize) : m_size(pictureSize) {}

    QSize pictureSize() const { return m_size; }
    void add(const QString& key, const QIcon& picture);
    QStringList keys() const { return m_keys; }
    // Throws KinoruError for a key the list does not hold.
    QIcon picture(const QString& key) const;

private:
    QSize m_size;
    QStringList m_keys;
    QList<QIcon> m_pictures;
};

} // namespace kinoru
