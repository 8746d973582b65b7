#pragma once
// The three services that hand work to the desktop, as the main window calls them.
#include "common/Statements.h"

namespace kinoru {

class ShellServices {
public:
    virtual ~ShellServices() = default;
    // Shows the properties of the current entry's file; nothing when there is none.
    // Each step runs under the given rule (the lower toolbar skips a failing step).
    virtual void ShowFileProperties(OnFailure rule) = 0;
    // Starts the desktop's volume mixer; throws KinoruError naming what was tried.
    virtual void OpenVolumeControl() = 0;
    virtual void ShowAbout() = 0;
};

} // namespace kinoru
