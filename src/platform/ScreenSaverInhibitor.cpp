#include "ScreenSaverInhibitor.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <array>

namespace kinoru {

namespace {

// The freedesktop path first; older desktops serve only the short one.
constexpr std::array<const char*, 2> kPaths{"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
// Quitting waits at most this long for the release to be delivered.
constexpr int kReleaseTimeoutMs = 1000;

QDBusMessage screenSaverCall(int pathIndex, const QString& method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(ScreenSaverInhibitor::kService),
                                          QString::fromLatin1(kPaths[size_t(pathIndex)]),
                                          QString::fromLatin1(ScreenSaverInhibitor::kInterface), method);
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(BusProvider bus, QObject* parent)
    : QObject(parent), m_busProvider(std::move(bus))
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    if (!m_cookie || !m_bus)
        return;
    // The program is ending: this one call waits, briefly, so the release is sent.
    QDBusMessage call = screenSaverCall(m_path, QStringLiteral("UnInhibit"));
    call << *m_cookie;
    m_bus->call(call, QDBus::Block, kReleaseTimeoutMs);
}

void ScreenSaverInhibitor::setVideoPlaying(bool playing)
{
    m_wanted = playing;
    if (playing && !m_cookie && !m_pending)
        inhibit(0);
    else if (!playing && m_cookie && !m_pending)
        release();
}

void ScreenSaverInhibitor::inhibit(int pathIndex)
{
    if (!m_bus)
        m_bus = m_busProvider();
    if (!m_bus->isConnected())
        return;
    QDBusMessage call = screenSaverCall(pathIndex, QStringLiteral("Inhibit"));
    call << QStringLiteral("Kinoru") << QStringLiteral("動画を再生中");
    m_pending = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, pathIndex](QDBusPendingCallWatcher* w) { onInhibitReply(w, pathIndex); });
}

void ScreenSaverInhibitor::onInhibitReply(QDBusPendingCallWatcher* watcher, int pathIndex)
{
    watcher->deleteLater();
    m_pending = false;
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        // The service is there but not at this path: try the next one. No
        // service at all, or one that refused: the screen saver stays as it is.
        const QDBusError::ErrorType type = reply.error().type();
        const bool elsewhere = type == QDBusError::UnknownObject || type == QDBusError::UnknownMethod
                               || type == QDBusError::UnknownInterface;
        if (elsewhere && pathIndex + 1 < int(kPaths.size()) && m_wanted)
            inhibit(pathIndex + 1);
        return;
    }
    m_cookie = reply.value();
    m_path = pathIndex;
    // The video stopped while the hold was being granted.
    if (!m_wanted)
        release();
}

void ScreenSaverInhibitor::release()
{
    QDBusMessage call = screenSaverCall(m_path, QStringLiteral("UnInhibit"));
    call << *m_cookie;
    m_cookie.reset();
    m_bus->asyncCall(call);
}

} // namespace kinoru
