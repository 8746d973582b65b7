#pragma once
// Bounds on what a metafile may ask of the reader: a metafile is outside input,
// and each bound stops a file that would otherwise take memory or time without end.
#include <QtGlobal>

namespace kinoru::metafile {

// Real metafiles are a few kilobytes; the cap is checked before parsing.
inline constexpr qint64 kMaxFileBytes = 1024 * 1024;
// Entries after every REPEAT and ENTRYREF is expanded; as many as the playlist holds.
inline constexpr int kMaxEntries = 10000;
// ENTRYREF levels below the metafile given.
inline constexpr int kMaxReferenceDepth = 5;
// Element nesting of an ASX document; real files nest three or four deep.
inline constexpr int kMaxElementDepth = 16;

} // namespace kinoru::metafile
