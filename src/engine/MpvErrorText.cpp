#include "MpvErrorText.h"

#include "MpvApi.h"

namespace kinoru {

QString mpvErrorText(int mpvError)
{
    switch (mpvError) {
    case MPV_ERROR_LOADING_FAILED: return QStringLiteral("ファイルを読み込めませんでした。");
    case MPV_ERROR_UNKNOWN_FORMAT: return QStringLiteral("ファイルの形式を認識できません。");
    case MPV_ERROR_NOTHING_TO_PLAY: return QStringLiteral("再生できる映像も音声も見つかりません。");
    case MPV_ERROR_AO_INIT_FAILED: return QStringLiteral("音声の出力を準備できませんでした。");
    case MPV_ERROR_VO_INIT_FAILED: return QStringLiteral("映像の出力を準備できませんでした。");
    case MPV_ERROR_UNSUPPORTED: return QStringLiteral("この形式には対応していません。");
    case MPV_ERROR_NOMEM: return QStringLiteral("メモリが足りません。");
    default:
        // Codes the user cannot act on: keep libmpv's own short text for whoever reads a report.
        return QStringLiteral("再生エンジンがエラーを返しました (%1)。").arg(QString::fromUtf8(mpvApi().error_string(mpvError)));
    }
}

} // namespace kinoru
