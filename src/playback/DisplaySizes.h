#pragma once
// The display sizes, as the menu 表示(&V) > サイズ and the drop-down of
// 表示サイズ offer them, in this order, each with its DisplaySize value: a menu
// entry's size_type index is its place here plus one, and a drop-down entry is
// known by its caption.
#include "PlayerComponent.h"

#include <QStringView>
#include <array>

namespace kinoru {

struct DisplaySizeEntry {
    QStringView caption;
    qint32 value;
};

inline constexpr std::array<DisplaySizeEntry, 4> kDisplaySizes{{
    {u"50%", kSize50},
    {u"100%", kSize100},
    {u"200%", kSize200},
    {u"フルスクリーン", kSizeFullScreen},
}};

// The captions alone, for the menu and the drop-down.
inline constexpr std::array<QStringView, 4> kDisplaySizeCaptions{
    kDisplaySizes[0].caption, kDisplaySizes[1].caption, kDisplaySizes[2].caption, kDisplaySizes[3].caption};

} // namespace kinoru
