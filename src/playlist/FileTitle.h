#pragma once
#include <QStringView>

namespace kinoru {

// The part of a path that a playlist line shows: the text after the last
// separator, looked for among the path's last 500 characters; empty when there
// is none there. Characters are Unicode characters (a surrogate pair is one).
// The result views the argument's own text.
QStringView FileTitle(QStringView path);

} // namespace kinoru
