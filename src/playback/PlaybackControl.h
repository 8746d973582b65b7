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

    // Click of the size_type menu group, given the entry's index (1 to 4).
    void size_type_Click(int index);
    // ButtonMenuClick of the lower toolbar's "表示サイズ" drop-down, given the entry's text.
    void Toolbar2_ButtonMenuClick(const QString& entryText);
    // The Escape rule's part on the size: full screen goes back to 100 % and
    // gives true; any other size gives false and the caller quits.
    bool EscapeLeavesFullScreen();

private:
    PlayerComponent& m_player;
    SizeTypeMenu& m_sizeMenu;
};

} // namespace kinoru
