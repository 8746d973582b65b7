#include "FileManagerProperties.h"

#include "platform/NativePath.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QUrl>
#include <cerrno>
#include <unistd.h>

namespace kinoru {

namespace {

// The current folder as its exact bytes (QDir would decode them).
QByteArray currentFolder()
{
    QByteArray buffer(4096, '\0');
    while (!::getcwd(buffer.data(), size_t(buffer.size()))) {
        if (errno != ERANGE)
            return QByteArrayLiteral("/");
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.constData());
}

} // namespace

FileManagerProperties::FileManagerProperties(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
}

FileManagerProperties::FileManagerProperties(BusProvider bus, QObject* parent)
    : QObject(parent), m_busProvider(std::move(bus))
{
}

QDBusConnection& FileManagerProperties::bus() const
{
    if (!m_bus)
        m_bus = m_busProvider();
    return *m_bus;
}

bool FileManagerProperties::available() const
{
    if (!bus().isConnected())
        return false;
    // Short timeouts: a bus that does not answer must not freeze the window for long.
    const auto askBus = [this](const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                           QStringLiteral("/org/freedesktop/DBus"),
                                                           QStringLiteral("org.freedesktop.DBus"), method);
        call.setArguments(arguments);
        return bus().call(call, QDBus::Block, kBusQueryTimeoutMs);
    };
    const QString service = QString::fromLatin1(kService);
    const QDBusReply<bool> owned = askBus(QStringLiteral("NameHasOwner"), {service});
    if (owned.isValid() && owned.value())
        return true;
    // Most file managers are started by the bus on the first call.
    const QDBusReply<QStringList> activatable = askBus(QStringLiteral("ListActivatableNames"), {});
    return activatable.isValid() && activatable.value().contains(service);
}

void FileManagerProperties::showItemProperties(const QByteArray& nativePath, std::function<void()> onError)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kObjectPath),
                                                       QString::fromLatin1(kInterface),
                                                       QStringLiteral("ShowItemProperties"));
    call << QStringList{fileUri(nativePath)} << QString();  // no startup notification id of ours
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, onError = std::move(onError)] {
        watcher->deleteLater();
        if (watcher->isError() && onError)
            onError();
    });
}

QString FileManagerProperties::fileUri(const QByteArray& nativePath)
{
    QByteArray absolute = nativePath;
    if (!absolute.startsWith('/')) {
        QByteArray here = currentFolder();
        if (!here.endsWith('/'))
            here.append('/');
        absolute.prepend(here);
    }
    // Qt encodes the name as it does for any local file; a byte that is not
    // UTF-8 (carried as U+DC80..U+DCFF) goes in as its own escape, which QUrl keeps.
    const QString decoded = fromNativePath(absolute);
    QString path;
    path.reserve(decoded.size());
    for (const QChar c : decoded) {
        const char16_t u = c.unicode();
        if (u >= 0xDC80 && u <= 0xDCFF)
            path += QStringLiteral("%%1").arg(unsigned(u - 0xDC00), 2, 16, QLatin1Char('0')).toUpper();
        else if (c == QLatin1Char('%'))
            path += QStringLiteral("%25");
        else
            path += c;
    }
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    url.setHost(QString());
    url.setPath(path, QUrl::TolerantMode);
    return QString::fromLatin1(url.toEncoded());
}

} // namespace kinoru
