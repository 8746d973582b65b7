#include "NoStoredSettings.h"

#include <QSettings>

namespace kinoru {

void storeNoUserSettings()
{
    // Below a device file no folder can be made, for any user, root included.
    const QString nowhere = QStringLiteral("/dev/null/kinoru-stores-nothing");
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, nowhere);
}

} // namespace kinoru
