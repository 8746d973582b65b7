#pragma once
// Files and folders dragged from a file manager onto a widget: it takes a drag
// that carries a text/uri-list and hands over the dropped list's local paths,
// byte for byte, in the order dropped, with the number of items that name no
// local file.
#include <QObject>
#include <QStringList>

namespace kinoru {

class UriDropFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void dropped(const QStringList& paths, qint32 notLocal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kinoru
