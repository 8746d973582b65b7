#pragma once
// Matching a file name against a pattern list as the file list and the open-file
// dialog take it: patterns separated by semicolons, '*' any run of characters,
// '?' exactly one character, every other character itself, letter case ignored.
// A comma is an ordinary character, so "*.m1v,*.mpa" is one pattern.
#include <QStringView>

namespace kinoru {

bool matchesPattern(QStringView name, QStringView pattern);
bool matchesPatternList(QStringView name, QStringView patternList);

} // namespace kinoru
