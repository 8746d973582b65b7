#pragma once
// libmpv's error codes in the user's words (Japanese), for messages that name a failure.
#include <QString>

namespace kinoru {

QString mpvErrorText(int mpvError);

} // namespace kinoru
