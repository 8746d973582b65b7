/*
 * Accepts drags that carry a URI list and turns a drop into one signal with the converted paths;
 * other events pass through.
 */
#include "UriDropFilter.h"

#include "platform/NativePath.h"
#include "platform/UriList.h"

#include <QDropEvent>
#include <QMimeData>

namespace kinoru {

bool UriDropFilter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Drag enter and move events derive from QDropEvent, so one cast serves both.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!drag->mimeData()->hasFormat(kUriListFormat))
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QByteArray uriList = drop->mimeData()->data(kUriListFormat);
        // An empty list ends here: the drop is consumed, with no signal.
        if (uriList.isEmpty())
            return true;
        drop->acceptProposedAction();
        const UriListPaths listed = localPathsOfUriList(uriList);
        QStringList paths;
        for (const QByteArray& nativePath : listed.paths)
            paths.append(fromNativePath(nativePath));
        // Emitted even with no paths, so the count of items that are not local still arrives.
        emit dropped(paths, listed.notLocal);
        return true;
    }
    default:
        return false;
    }
}

} // namespace kinoru
