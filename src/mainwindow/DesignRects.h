#pragma once
// The client area and the controls' rectangles as the window is designed, in
// twips: the window opens with them, and the layout pass moves them from there.

namespace kinoru {

struct DesignRect {
    float left, top, width, height;
};

inline constexpr float kDesignClientWidth = 10740;
inline constexpr float kDesignClientHeight = 8310;

inline constexpr DesignRect kDesignList1{0, 1320, 2775, 7080};
inline constexpr DesignRect kDesignLabel1{2755, 1080, 40, 7335};
inline constexpr DesignRect kDesignText1{2800, 1320, 30000, 270};
inline constexpr DesignRect kDesignMediaPlayer1{2760, 1560, 7995, 6495};
// The picture box's place; it sizes itself to its picture.
inline constexpr float kDesignPicture1Left = 4680;
inline constexpr float kDesignPicture1Top = 3120;
// The docked bars' design rectangles, until they are docked.
inline constexpr DesignRect kDesignToolbar1{0, 0, kDesignClientWidth, 555};
inline constexpr DesignRect kDesignToolbar2{0, 555, kDesignClientWidth, 555};
inline constexpr DesignRect kDesignStatusBar1{0, 8055, kDesignClientWidth, 255};

} // namespace kinoru
