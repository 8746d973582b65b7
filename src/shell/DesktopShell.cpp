/*
 * Builds the shell layer over its helpers, passing the session bus as a callable.
 */
#include "DesktopShell.h"

#include <QDBusConnection>

namespace kinoru {

DesktopShell::DesktopShell()
    : m_fileManager([] { return QDBusConnection::sessionBus(); }), m_layer(m_fileManager, m_viewer, m_starter)
{
}

} // namespace kinoru
