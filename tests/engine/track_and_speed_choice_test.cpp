// The rules behind the track and speed keys: which track comes next round the
// list (subtitles through "off"), what a track is called, and which offered
// speed a step reaches from any speed, held at the ends.
#include "fixtures/QtGTestPrinters.h"
#include "engine/MediaTrack.h"
#include "engine/PlaybackSpeeds.h"

#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
using Kind = MediaTrack::Kind;

MediaTrack track(Kind kind, qint64 id, bool selected, QString language = {}, QString title = {})
{
    MediaTrack t;
    t.kind = kind;
    t.id = id;
    t.selected = selected;
    t.language = std::move(language);
    t.title = std::move(title);
    return t;
}

TEST(TrackChoice, TheNextTrackGoesRoundTheListSubtitlesThroughOff)
{
    struct Row {
        const char* what;
        MediaTracks tracks;
        Kind kind;
        qint64 expected;
    };
    const Row rows[] = {
        {"first audio to second", {track(Kind::Audio, 1, true), track(Kind::Audio, 2, false)}, Kind::Audio, 2},
        {"last audio back to first", {track(Kind::Audio, 1, false), track(Kind::Audio, 2, true)}, Kind::Audio, 1},
        {"audio off to first", {track(Kind::Audio, 1, false), track(Kind::Audio, 2, false)}, Kind::Audio, 1},
        {"one audio stays", {track(Kind::Audio, 3, true)}, Kind::Audio, 3},
        {"no audio", {track(Kind::Subtitle, 1, true)}, Kind::Audio, 0},
        {"subtitle off to first", {track(Kind::Subtitle, 1, false), track(Kind::Subtitle, 2, false)}, Kind::Subtitle, 1},
        {"subtitle to next", {track(Kind::Subtitle, 1, true), track(Kind::Subtitle, 2, false)}, Kind::Subtitle, 2},
        {"last subtitle to off", {track(Kind::Subtitle, 1, false), track(Kind::Subtitle, 2, true)}, Kind::Subtitle, 0},
        {"the other kind is passed over",
         {track(Kind::Subtitle, 1, true), track(Kind::Audio, 1, true), track(Kind::Subtitle, 2, false)},
         Kind::Subtitle, 2},
    };
    for (const Row& row : rows)
        EXPECT_EQ(nextTrackId(row.tracks, row.kind), row.expected) << row.what;
}

TEST(TrackChoice, ATrackIsNamedByTitleAndLanguage)
{
    EXPECT_EQ(trackLabel(track(Kind::Audio, 1, false, u"jpn"_s, u"日本語"_s)), u"日本語 (jpn)"_s);
    EXPECT_EQ(trackLabel(track(Kind::Audio, 1, false, u"eng"_s)), u"eng"_s);
    EXPECT_EQ(trackLabel(track(Kind::Audio, 1, false, {}, u"Commentary"_s)), u"Commentary"_s);
    EXPECT_EQ(trackLabel(track(Kind::Subtitle, 4, false)), u"トラック 4"_s);
}

TEST(SpeedChoice, AStepReachesTheNextOfferedSpeedHeldAtTheEnds)
{
    struct Row {
        double from;
        int steps;
        double expected;
    };
    const Row rows[] = {
        {1.0, 1, 1.25}, {1.0, -1, 0.75}, {0.5, -1, 0.5}, {2.0, 1, 2.0}, {0.75, 2, 1.25},
        // A speed between two offered ones (set over the media controls) steps to the next one that way.
        {1.1, 1, 1.25}, {1.1, -1, 1.0}, {0.3, 1, 0.5}, {3.0, -1, 2.0},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(steppedSpeed(row.from, row.steps), row.expected) << row.from << " by " << row.steps;
    EXPECT_EQ(speedText(0.75), u"0.75×"_s);
    EXPECT_EQ(speedText(1.0), u"1×"_s);
}

} // namespace
} // namespace kinoru
