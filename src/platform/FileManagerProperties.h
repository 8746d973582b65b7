#pragma once
// The desktop file manager's properties dialog, reached over D-Bus through
// org.freedesktop.FileManager1.ShowItemProperties. The file is named by a
// file:// URI made from its exact bytes on disk.
#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace kinoru {

class FileManagerProperties : public QObject {
    Q_OBJECT
public:
    explicit FileManagerProperties(const QDBusConnection& bus, QObject* parent = nullptr);
    // The bus is asked for at the first use, so start-up does not connect to it
    // (without a session bus address, libdbus even starts dbus-launch to look for one).
    using BusProvider = std::function<QDBusConnection()>;
    explicit FileManagerProperties(BusProvider bus, QObject* parent = nullptr);

    // True when the bus has a file manager running or can start one.
    bool available() const;
    // Asks for the properties of the file and returns at once. When the file
    // manager answers with an error (or not at all), onError runs later on this
    // thread, unless this object is gone by then.
    void showItemProperties(const QByteArray& nativePath, std::function<void()> onError);

    // file:///... with every byte outside the unreserved set percent-encoded, so a
    // byte that is not valid UTF-8 becomes its own %XX. Relative paths are taken
    // from the current folder.
    static QString fileUri(const QByteArray& nativePath);

    static constexpr const char* kService = "org.freedesktop.FileManager1";
    static constexpr const char* kObjectPath = "/org/freedesktop/FileManager1";
    static constexpr const char* kInterface = "org.freedesktop.FileManager1";

private:
    static constexpr int kBusQueryTimeoutMs = 3000;
    QDBusConnection& bus() const;

    BusProvider m_busProvider;
    mutable std::optional<QDBusConnection> m_bus;
};

} // namespace kinoru
