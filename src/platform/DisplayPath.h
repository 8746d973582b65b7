#pragma once
// A path as a message or a label shows it: a byte of a file name that is not
// UTF-8 (carried as U+DC80..U+DCFF) appears as the replacement character.
#include <QString>

namespace kinoru {

QString displayPath(QString path);

} // namespace kinoru
