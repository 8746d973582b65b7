/*
 * Looks commands up in the tables of Commands.h: a toolbar caption gives its operation, and an
 * operation gives the words its failure is reported under.
 */
#include "Commands.h"

namespace kinoru {

Operation routeByCaption(std::span<const ToolbarButton> buttons, QStringView caption)
{
    for (const ToolbarButton& button : buttons) {
        // An empty caption matches a placeholder first, which also yields None.
        if (button.caption == caption)
            return button.operation;
    }
    return Operation::None;
}

QString operationName(Operation operation)
{
    switch (operation) {
    case Operation::TogglePause: return QStringLiteral("再生／一時停止");
    case Operation::Pause: return QStringLiteral("一時停止");
    case Operation::SeekBy:
    case Operation::SeekTo: return QStringLiteral("再生位置の移動");
    case Operation::PlaySelected: return QStringLiteral("プレイリストの項目を開く");
    case Operation::ToggleFullScreen: return QStringLiteral("フルスクリーン");
    case Operation::NextAudioTrack: return QStringLiteral("音声トラック");
    case Operation::NextSubtitleTrack: return QStringLiteral("字幕");
    case Operation::SlowerSpeed:
    case Operation::FasterSpeed:
    case Operation::NormalSpeed: return QStringLiteral("再生速度");
    // Operations with a menu entry take its caption below: MediaStop gives 停止.
    default: break;
    }
    for (const MenuItem& entry : kMenuTree) {
        // Menu and separator rows carry None, so without the kind test None would be named
        // ファイル(&F).
        if (entry.kind == MenuKind::Entry && entry.operation == operation)
            return entry.caption.toString();
    }
    return {};
}

} // namespace kinoru
