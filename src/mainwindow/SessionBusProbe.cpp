#include "SessionBusProbe.h"

#include <QCoreApplication>
#include <condition_variable>
#include <cstdlib>
#include <dbus/dbus.h>
#include <mutex>
#include <string>
#include <thread>

namespace kinoru {

namespace {

// The service a desktop's global menu registers, which Qt looks for.
constexpr char kMenuRegistrar[] = "com.canonical.AppMenu.Registrar";
// A bus address whose connection fails at once: no socket can be there.
constexpr char kNoBus[] = "unix:path=/dev/null/no-bus";

// Blocks for as long as the bus takes: run on the probe's own thread. The
// address is the environment's, as Qt takes it; without one, libdbus finds the
// bus as it does for Qt.
bool desktopHasGlobalMenu(const std::string& address)
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = address.empty() ? dbus_bus_get_private(DBUS_BUS_SESSION, &error)
                                          : dbus_connection_open_private(address.c_str(), &error);
    if (!bus) {
        dbus_error_free(&error);
        return false;
    }
    if (!address.empty() && !dbus_bus_register(bus, &error)) {
        dbus_error_free(&error);
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    const bool has = dbus_bus_name_has_owner(bus, kMenuRegistrar, &error);
    dbus_error_free(&error);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return has;
}

} // namespace

struct SessionBusProbe::Answer {
    std::mutex mutex;
    std::condition_variable given;
    bool answered = false;
    bool globalMenu = false;
};

SessionBusProbe::SessionBusProbe()
    : m_answer(std::make_shared<Answer>()), m_began(std::chrono::steady_clock::now())
{
    // Detached: a bus that never answers keeps it waiting until the process ends.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::thread([answer = m_answer, address = std::string(address ? address : "")] {
        const bool globalMenu = desktopHasGlobalMenu(address);
        const std::lock_guard lock(answer->mutex);
        answer->answered = true;
        answer->globalMenu = globalMenu;
        answer->given.notify_all();
    }).detach();
}

void SessionBusProbe::decide(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_answer->mutex);
    m_answer->given.wait_until(lock, m_began + limit, [this] { return m_answer->answered; });
    if (!m_answer->answered || !m_answer->globalMenu)
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // The accessibility bus is found through the session bus, so it is out of
    // reach anyway; where none is named, the bridge would ask the session bus.
    if (!m_answer->answered && qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS"))
        qputenv("AT_SPI_BUS_ADDRESS", kNoBus);
}

} // namespace kinoru
