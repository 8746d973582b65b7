#pragma once
// The playlist: one process-wide record of file paths and the current position.
#include <QString>
#include <QtGlobal>
#include <array>

namespace kinoru {

inline constexpr qint32 kPlaylistCapacity = 10000;

// Rules every operation keeps:
//  1. the entries fill slots 1 to lngFileCount without a gap, in playlist order;
//  2. slot 0 is always empty, so the capacity is 10000 entries;
//  3. every slot above lngFileCount is empty (navigation finds the ends by them);
//  4. lngFileCount stays within 0 to 10000.
// lngNowIndex is a slot number, not a reference: only navigation moves it, and
// edits leave it where it was. Paths are stored unchanged, empty ones included.
struct PlaylistStore {
    std::array<QString, kPlaylistCapacity + 1> strFiles;
    qint32 lngFileCount = 0;
    qint32 lngNowIndex = 0;
};

} // namespace kinoru
