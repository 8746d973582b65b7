#pragma once
// The playback operations every other subsystem goes through, and the handlers
// that set the display size from the size menu, the toolbar drop-down and Escape.
// No operation checks a result; a failure of the component travels to the caller.
#include <QString>
#include <QtGlobal>

namespace kinoru {

class PlayerComponent;
class SizeTypeMenu;

class PlaybackControl {
public:
    PlaybackControl(PlayerComponent& player, SizeTypeMenu& sizeMenu);

    void MediaOpen(const QString& path);
    void MediaPlay();
    void MediaStop();
    void MediaClose();
    // Tells the player the path the next automatic advance will give ("" for none).
    void MediaCue(const QString& path);

    // The size menu's entry chosen, by its index (1 to 4).
    void chooseSize(int index);
    // An entry of the lower toolbar's "表示サイズ" drop-down chosen, by its text.
    void chooseSizeByText(const QString& entryText);
    // The Escape rule's part on the size: full screen goes back to 100 % and
    // gives true; any other size gives false and the caller quits.
    bool leaveFullScreenOnEscape();
    // The double-click on the picture: full screen, or back from it to the size
    // in force before the double-click entered it (100 % when it was entered
    // otherwise). The size menu's check marks stay as they are.
    void toggleFullScreen();

private:
    PlayerComponent& m_player;
    SizeTypeMenu& m_sizeMenu;
    // The size a double-click left for full screen; 100 % once any other path
    // (the menu, the drop-down, Escape) has set the size since.
    qint32 m_sizeBeforeFullScreen = 0;
};

} // namespace kinoru
