#pragma once
// How the toolbars' buttons are drawn, beyond what the style does on its own.
class QMenu;
class QToolBar;
class QToolButton;

namespace kinoru {

// The captions under the pictures on one line: every caption in the font the
// kanji are drawn in (a caption of katakana alone falls back to another font,
// with a lower line, and was drawn a pixel or two higher), with no fallback fonts
// merged in where that font draws every caption, and every button as tall as the tallest.
void alignCaptions(QToolBar& toolbar);

// After the drop-down closes with the pointer away from the button, the button
// is drawn at rest: the drop-down held the mouse, so the button never heard
// that the pointer left it and stayed drawn raised, as if pressed.
void restAfterDropDown(QToolButton& button, QMenu& dropDown);

} // namespace kinoru
