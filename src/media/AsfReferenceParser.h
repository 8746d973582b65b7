#pragma once
// An ASF reference file: text whose first line is "[Reference]", then lines
// "Ref1=...", "Ref2=..."; usually named .asx or .asf. It stands for one entry:
// the first Ref that opens plays, the others are fallbacks.
#include <QByteArray>
#include <QStringList>

namespace kinoru {

// True when the bytes begin (after a byte-order mark and blank space) with "[Reference]".
bool isAsfReference(const QByteArray& start);

// The Ref values ordered by their numbers. Throws KinoruError when the file is
// not such a text or names no Ref.
QStringList parseAsfReference(const QByteArray& text);

} // namespace kinoru
