#pragma once
// The fixed texts of the main window.
#include <QStringView>

namespace kinoru {

// U+3000 (ideographic space) between ")" and "Ver".
inline constexpr QStringView kStartCaption = u"Kinoru(仮称)\u3000Ver1.00 PreviewRelese";
inline constexpr QStringView kStatusText = u"Kinoru(仮称)\u3000Ver1.00 PreviewRelese";
inline constexpr QStringView kBannerText =
    u"Kinoru ― プレイリストで楽しむメディアプレーヤー。再生エンジン libmpv、画面 Qt 6 で動いています。";

} // namespace kinoru
