#pragma once
// Holds the desktop's screen saver off while a video plays, through
// org.freedesktop.ScreenSaver on the session bus (at /org/freedesktop/ScreenSaver,
// else /ScreenSaver). Every call is asynchronous, so a slow bus freezes nothing;
// without a bus or such a service nothing happens and nothing is shown.
#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <optional>

class QDBusPendingCallWatcher;

namespace kinoru {

class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    // The bus is asked for at the first video, so start-up does not connect to it.
    using BusProvider = std::function<QDBusConnection()>;
    explicit ScreenSaverInhibitor(BusProvider bus, QObject* parent = nullptr);
    // Releases a hold still in force.
    ~ScreenSaverInhibitor() override;

    void setVideoPlaying(bool playing);
    // True while the screen saver has granted a hold.
    bool inhibited() const { return m_cookie.has_value(); }

    static constexpr const char* kService = "org.freedesktop.ScreenSaver";
    static constexpr const char* kInterface = "org.freedesktop.ScreenSaver";

private:
    void inhibit(int pathIndex);
    void onInhibitReply(QDBusPendingCallWatcher* watcher, int pathIndex);
    void release();

    BusProvider m_busProvider;
    std::optional<QDBusConnection> m_bus;
    bool m_wanted = false;         // a video plays
    bool m_pending = false;        // an Inhibit call awaits its reply
    int m_path = 0;                // index of the object path that answered
    std::optional<uint> m_cookie;  // the hold granted
};

} // namespace kinoru
