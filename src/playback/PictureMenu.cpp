/*
 * Builds a menu from a snapshot of the player's state, runs it in a nested event loop and turns
 * the entry picked into a signal. The choices of a submenu share an exclusive action group, so at
 * most one of them carries the check mark. The menu owns its submenus and they own their groups,
 * so all of it goes when exec() returns.
 */
#include "PictureMenu.h"

#include "engine/PlaybackSpeeds.h"

#include <QActionGroup>
#include <QMenu>

namespace kinoru {

namespace {

QAction* addChoice(QMenu* menu, QActionGroup* group, const QString& text, bool checked)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    // Callers connect to triggered, which setChecked() does not raise, so presetting the mark
    // reports no choice.
    action->setChecked(checked);
    group->addAction(action);
    return action;
}

} // namespace

void PictureMenu::exec(const Contents& contents, QPoint at, QWidget* parent)
{
    QMenu menu(parent);
    menu.setObjectName(QStringLiteral("pictureMenu"));

    QMenu* audio = menu.addMenu(QStringLiteral("音声トラック"));
    audio->setObjectName(QStringLiteral("audioTracks"));
    auto* audioGroup = new QActionGroup(audio);
    const MediaTracks audioTracks = tracksOfKind(contents.tracks, MediaTrack::Kind::Audio);
    for (const MediaTrack& track : audioTracks) {
        const qint64 id = track.id;
        connect(addChoice(audio, audioGroup, trackLabel(track), track.selected), &QAction::triggered, this,
                [this, id] { emit audioTrackChosen(id); });
    }
    audio->setEnabled(!audioTracks.isEmpty());

    QMenu* subtitles = menu.addMenu(QStringLiteral("字幕"));
    subtitles->setObjectName(QStringLiteral("subtitles"));
    auto* subtitleGroup = new QActionGroup(subtitles);
    const MediaTracks subtitleTracks = tracksOfKind(contents.tracks, MediaTrack::Kind::Subtitle);
    bool anyShown = false;
    for (const MediaTrack& track : subtitleTracks)
        anyShown = anyShown || track.selected;
    // Off takes the mark only when no subtitle track is selected: with tracks 1 and 2 and 2
    // selected, anyShown is true and the mark goes to track 2 below.
    QAction* off = addChoice(subtitles, subtitleGroup, QStringLiteral("オフ"), !anyShown);
    off->setEnabled(contents.fileOpen);
    connect(off, &QAction::triggered, this, [this] { emit subtitleTrackChosen(0); });
    for (const MediaTrack& track : subtitleTracks) {
        const qint64 id = track.id;
        connect(addChoice(subtitles, subtitleGroup, trackLabel(track), track.selected), &QAction::triggered, this,
                [this, id] { emit subtitleTrackChosen(id); });
    }
    subtitles->addSeparator();
    QAction* load = subtitles->addAction(QStringLiteral("字幕ファイルを読み込む…"));
    load->setEnabled(contents.fileOpen);
    connect(load, &QAction::triggered, this, &PictureMenu::subtitleFileAsked);

    QMenu* speeds = menu.addMenu(QStringLiteral("再生速度"));
    speeds->setObjectName(QStringLiteral("speeds"));
    auto* speedGroup = new QActionGroup(speeds);
    // The comparison tolerates rounding in the double; a speed that matches no entry leaves the
    // whole group unmarked.
    for (double speed : kPlaybackSpeeds) {
        connect(addChoice(speeds, speedGroup, speedText(speed), qFuzzyCompare(speed, contents.speed)),
                &QAction::triggered, this, [this, speed] { emit speedChosen(speed); });
    }

    QAction* fullScreen = menu.addAction(QStringLiteral("全画面表示"));
    fullScreen->setCheckable(true);
    fullScreen->setChecked(contents.fullScreen);
    // The signal drops the action's new checked state, so it says only that a switch was asked
    // for.
    connect(fullScreen, &QAction::triggered, this, &PictureMenu::fullScreenToggled);

    // The menu lives on this stack frame: the pointer must be cleared before returning, or
    // openMenu() would give a dangling one.
    m_open = &menu;
    menu.exec(at);
    m_open = nullptr;
}

} // namespace kinoru
