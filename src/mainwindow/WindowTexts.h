#pragma once
// The fixed texts of the main window.
#include <QStringView>

namespace kinoru {

// U+3000 (ideographic space) between ")" and "Ver".
inline constexpr QStringView kStartCaption = u"Kinoru(仮称)\u3000Ver1.00 PreviewRelese";
inline constexpr QStringView kStatusText = u"Kinoru(仮称)\u3000Ver1.00 PreviewRelese";
inline constexpr QStringView kBannerText =
    u"Kinoru ― プレイリストで楽しむメディアプレーヤー（libmpv・Qt 6）";

// What a screen reader calls the controls that show no caption of their own.
inline constexpr QStringView kPlaylistName = u"再生リスト";
inline constexpr QStringView kToolbar1Name = u"プレイリストの操作";
inline constexpr QStringView kToolbar2Name = u"再生の操作";
inline constexpr QStringView kPlayerName = u"再生画面";
inline constexpr QStringView kSplitterName = u"リストと再生画面の境界";
inline constexpr QStringView kLogoName = u"Kinoru のロゴ";

} // namespace kinoru
