#pragma once
// Texts handed to and taken from the shell's ANSI functions, through Qt's system
// converter (UTF-8 on this platform). A byte that is not UTF-8, as in a folder
// name from an old archive, travels as the file system's own byte (U+DC80..U+DCFF
// inside the program), so a path makes the round trip unchanged.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kinoru {

QByteArray toAnsi(const QString& text);
QString fromAnsi(QByteArrayView bytes);

} // namespace kinoru
