// libmpv's events as the engine hears them: each followed property reaches its
// own handler under the reply id it was observed with, its value read from
// libmpv's node (unavailable, of another format, a rotated picture), and the
// file events carry their entry, their reason and their error.
#include "common/ErrorReporter.h"
#include "fixtures/QtGTestPrinters.h"
#include "engine/MpvApi.h"
#include "engine/MpvEventTranslator.h"
#include "engine/MpvSession.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <mpv/client.h>

namespace kinoru {
namespace {

// Feeds hand-made libmpv events to MpvEventTranslator and compares the listener calls that come
// out, each written as a line of text. The session is real, but its function table is a copy whose
// observe_property notes the reply id given to each property name. SetUp has the translator
// observe its properties through that table, so the ids must be recorded before propertyChanged
// can build an event that reaches the right handler. No file is played: nodes, property changes
// and file events are all filled in on the stack and translated at once.
struct IgnoringReporter : ErrorReporter {
    void report(const QString&, const QString&) override {}
};

// The reply id each property was observed with; a plain function in libmpv's table has no state of its own.
QMap<QByteArray, quint64> g_observedIds;

int recordingObserve(mpv_handle* mpv, uint64_t reply, const char* name, mpv_format format)
{
    // Keyed by name, so a property observed twice would keep only its later id.
    g_observedIds.insert(name, reply);
    // Still passes the call on to libmpv and returns its result, so the observation is a real one.
    return mpvApi().observe_property(mpv, reply, name, format);
}

const MpvApi& recordingApi()
{
    // Built once and kept until the program ends, so the reference handed to each test's session
    // stays valid. Only one entry of the copied table differs from the real one.
    static const MpvApi api = [] {
        MpvApi a = mpvApi();
        a.observe_property = &recordingObserve;
        return a;
    }();
    return api;
}

// Every call as one line.
struct RecordingListener : MpvEventTranslator::Listener {
    void loadReplied(quint64 reply, int error, qint64 entryId) override
    {
        // An entryId of -1 means that the reply named no entry.
        calls << QStringLiteral("reply %1 %2 %3").arg(reply).arg(error).arg(entryId);
    }
    void fileStarted(qint64 entryId) override { calls << QStringLiteral("started %1").arg(entryId); }
    void fileLoaded() override { calls << QStringLiteral("loaded"); }
    void fileEnded(qint64 entryId, EntryTracker::EndReason reason, int error) override
    {
        // The reason is written as the enum's number; the expected lines are built with the same
        // cast, so they don't depend on the values themselves.
        calls << QStringLiteral("ended %1 %2 %3").arg(entryId).arg(int(reason)).arg(error);
    }
    void engineIdle() override { calls << QStringLiteral("idle"); }
    void filePreloaded(quint64 hookId) override { calls << QStringLiteral("preloaded %1").arg(hookId); }
    void seekDone() override { calls << QStringLiteral("seek done"); }
    void videoOutputChanged(bool hasVideo, QSize size) override
    {
        // A default QSize is -1 by -1, so a missing size shows as "-1x-1".
        calls << QStringLiteral("video %1 %2x%3").arg(int(hasVideo)).arg(size.width()).arg(size.height());
    }
    void timePosChanged(double seconds) override { calls << QStringLiteral("time %1").arg(seconds); }
    void lengthChanged(double seconds) override { calls << QStringLiteral("length %1").arg(seconds); }
    void seekabilityChanged(bool seekable) override { calls << QStringLiteral("seekable %1").arg(int(seekable)); }
    void eofReached() override { calls << QStringLiteral("eof"); }
    void trackListChanged(const MediaTracks& tracks) override
    {
        QStringList shown;
        // The last four values go in through a single arg call, so a percent sign in a title is
        // not taken for a place marker. An absent title leaves its space behind: track 2 in "jpn",
        // selected, reads "a2 jpn  selected" with two spaces.
        for (const MediaTrack& t : tracks)
            shown << QStringLiteral("%1%2 %3 %4%5%6")
                         .arg(QChar(t.kind == MediaTrack::Kind::Audio ? u'a' : u's'))
                         .arg(t.id)
                         .arg(t.language, t.title, t.selected ? QStringLiteral(" selected") : QString(),
                              t.external ? QStringLiteral(" external") : QString());
        calls << QStringLiteral("tracks [%1]").arg(shown.join(u", "));
    }

    QStringList calls;
};

mpv_node doubleNode(double value)
{
    mpv_node node{};
    // The format says which member of the union is valid; a reader that expects another format
    // must not touch the value.
    node.format = MPV_FORMAT_DOUBLE;
    node.u.double_ = value;
    return node;
}

mpv_node flagNode(bool value)
{
    mpv_node node{};
    node.format = MPV_FORMAT_FLAG;
    // libmpv keeps a flag as an int, so true becomes 1 and false 0.
    node.u.flag = value;
    return node;
}

// video-out-params as libmpv gives it: a map of whole numbers.
struct OutputParams {
    // node points to list, and list to the arrays of this same object. A copy of the whole object
    // would still point into the first one, so the tests keep these as named locals and hand out
    // only the address of node.
    OutputParams(int64_t width, int64_t height, int64_t rotate)
    {
        const int64_t numbers[] = {width, height, rotate};
        // Fills the first three values in the order of keys: dw, dh, rotate.
        for (int i = 0; i < 3; ++i) {
            values[i].format = MPV_FORMAT_INT64;
            values[i].u.int64 = numbers[i];
        }
        values[3].format = MPV_FORMAT_STRING;  // not a number: passed over
        values[3].u.string = const_cast<char*>("yuv420p");
        // One count serves both arrays, so keys and values must be kept equally long; a field
        // added to one needs its partner and a new count.
        list.num = 4;
        list.values = values;
        list.keys = keys;
        node.format = MPV_FORMAT_NODE_MAP;
        node.u.list = &list;
    }
    char* keys[4] = {const_cast<char*>("dw"), const_cast<char*>("dh"), const_cast<char*>("rotate"),
                     const_cast<char*>("pixelformat")};
    mpv_node values[4]{};
    mpv_node_list list{};
    mpv_node node{};
};

// One entry of track-list: a map of the fields the player reads, and one it does not.
struct TrackEntry {
    // A null lang or title becomes a node of format MPV_FORMAT_NONE, with the key still present,
    // which the translator must read as an empty text. As with OutputParams, node points into this
    // object, which must outlive every use of it.
    TrackEntry(const char* type, int64_t id, const char* lang, const char* title, bool selected, bool external)
    {
        values[0].format = MPV_FORMAT_STRING;
        values[0].u.string = const_cast<char*>(type);
        values[1].format = MPV_FORMAT_INT64;
        values[1].u.int64 = id;
        values[2].format = lang ? MPV_FORMAT_STRING : MPV_FORMAT_NONE;
        values[2].u.string = const_cast<char*>(lang);
        values[3].format = title ? MPV_FORMAT_STRING : MPV_FORMAT_NONE;
        values[3].u.string = const_cast<char*>(title);
        values[4].format = MPV_FORMAT_FLAG;
        values[4].u.flag = selected;
        values[5].format = MPV_FORMAT_FLAG;
        values[5].u.flag = external;
        // Fills the value for codec, a text field that must leave no trace in the listener's line.
        values[6].format = MPV_FORMAT_STRING;
        values[6].u.string = const_cast<char*>("opus");
        list.num = 7;
        list.values = values;
        list.keys = keys;
        node.format = MPV_FORMAT_NODE_MAP;
        node.u.list = &list;
    }
    char* keys[7] = {const_cast<char*>("type"), const_cast<char*>("id"), const_cast<char*>("lang"),
                     const_cast<char*>("title"), const_cast<char*>("selected"), const_cast<char*>("external"),
                     const_cast<char*>("codec")};
    mpv_node values[7]{};
    mpv_node_list list{};
    mpv_node node{};
};

class MpvEventTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The map is global and would otherwise still hold the ids of the test before; cleared
        // first, it shows just what this observe call asked for.
        g_observedIds.clear();
        MpvEventTranslator::observe(session);
    }
    // The listener's calls for one change of the property, as libmpv reports it.
    QStringList propertyChanged(const char* name, mpv_node* node)
    {
        // A null node gives an event of format MPV_FORMAT_NONE without data, which is how libmpv
        // reports a property that is unavailable. Property and event live on this stack frame,
        // which is enough because the translation is finished before the return.
        mpv_event_property property{};
        property.name = name;
        property.format = node ? MPV_FORMAT_NODE : MPV_FORMAT_NONE;
        property.data = node;
        mpv_event event{};
        event.event_id = MPV_EVENT_PROPERTY_CHANGE;
        // A name that was never observed gives 0 here, and such an event is dropped without a
        // sign. The caller therefore checks that the name is in the map first, or a row expecting
        // no calls would pass for the wrong reason.
        event.reply_userdata = g_observedIds.value(name);
        event.data = &property;
        return translated(event);
    }
    QStringList translated(const mpv_event& event)
    {
        // Cleared before each event, so the returned list holds the calls of this event alone; an
        // empty list means that it was dropped.
        listener.calls.clear();
        translator.translate(event);
        return listener.calls;
    }

    // The order of these members matters: the session takes the reporter and the translator takes
    // the listener, so each must be constructed before the one that uses it.
    IgnoringReporter reporter;
    // The session's own handler discards what libmpv really sends, so real events cannot mix with
    // the hand-made ones in the listener's calls.
    MpvSession session{recordingApi(), [](const mpv_event&) {}, reporter};
    RecordingListener listener;
    MpvEventTranslator translator{listener};
};

TEST_F(MpvEventTranslatorTest, EachPropertyReachesItsHandlerWithItsValue)
{
    mpv_node seconds = doubleNode(12.5);
    mpv_node yes = flagNode(true);
    mpv_node no = flagNode(false);
    // The same 640 by 360 picture at three angles: a quarter turn swaps the sides to 360 by 640,
    // while half a turn keeps them. The fourth has no width, so it counts as a picture whose size
    // is not known.
    OutputParams wide(640, 360, 0);
    OutputParams turned(640, 360, 90);
    OutputParams upsideDown(640, 360, 180);
    OutputParams noSize(0, 360, 0);
    TrackEntry entries[] = {
        {"video", 1, nullptr, nullptr, true, false},
        {"audio", 1, "eng", "Commentary", false, false},
        {"audio", 2, "jpn", nullptr, true, false},
        {"sub", 1, nullptr, "字幕.srt", true, true},
    };
    // Copies only the outer nodes; their list pointers still lead into entries, which stays alive
    // for the whole test.
    mpv_node entryNodes[4] = {entries[0].node, entries[1].node, entries[2].node, entries[3].node};
    // An array node has no keys, hence the null; the count must match entryNodes.
    mpv_node_list trackArray{4, entryNodes, nullptr};
    mpv_node trackList{};
    trackList.format = MPV_FORMAT_NODE_ARRAY;
    trackList.u.list = &trackArray;
    struct Row {
        const char* what;
        const char* name;
        mpv_node* node;  // null: the property is unavailable
        QStringList expected;
    };
    // What a missing value does differs by property: time-pos makes no call, duration reports -1,
    // seekable reports false, and track-list an empty list. A value of the wrong format is treated
    // like a missing one for time-pos and seekable.
    const Row rows[] = {
        {"position", "time-pos", &seconds, {"time 12.5"}},
        {"position unavailable", "time-pos", nullptr, {}},
        {"position as a flag", "time-pos", &yes, {}},
        {"length", "duration", &seconds, {"length 12.5"}},
        {"length unknown", "duration", nullptr, {"length -1"}},
        {"seekable", "seekable", &yes, {"seekable 1"}},
        {"seekable unknown", "seekable", nullptr, {"seekable 0"}},
        {"seekable as a number", "seekable", &seconds, {"seekable 0"}},
        {"read to the end", "eof-reached", &yes, {"eof"}},
        {"not at the end", "eof-reached", &no, {}},
        {"picture", "video-out-params", &wide.node, {"video 1 640x360"}},
        {"picture turned a quarter", "video-out-params", &turned.node, {"video 1 360x640"}},
        {"picture upside down", "video-out-params", &upsideDown.node, {"video 1 640x360"}},
        {"picture without a size", "video-out-params", &noSize.node, {"video 1 -1x-1"}},
        {"no picture", "video-out-params", nullptr, {"video 0 -1x-1"}},
        {"tracks, the picture's left out", "track-list", &trackList,
         {"tracks [a1 eng Commentary, a2 jpn  selected, s1  字幕.srt selected external]"}},
        {"no file, no tracks", "track-list", nullptr, {"tracks []"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(g_observedIds.contains(row.name)) << "not observed";
        EXPECT_EQ(propertyChanged(row.name, row.node), row.expected);
    }
    // Changes under a reply id that no followed property has are dropped.
    mpv_event_property property{};
    mpv_event stray{};
    stray.event_id = MPV_EVENT_PROPERTY_CHANGE;
    stray.data = &property;
    // With n properties observed, the ids tried are 0 and n + 1.
    for (quint64 id : {quint64(0), quint64(g_observedIds.size() + 1)}) {
        stray.reply_userdata = id;
        EXPECT_EQ(translated(stray), QStringList()) << id;
    }
}

TEST_F(MpvEventTranslatorTest, FileEventsCarryTheirEntryReasonAndError)
{
    struct Row {
        int reason;
        int error;
        EntryTracker::EndReason expected;
    };
    // Quit and redirect have no reason of their own and both arrive as Other; the error number
    // passes through unchanged, also when it is 0.
    const Row rows[] = {
        {MPV_END_FILE_REASON_EOF, 0, EntryTracker::EndReason::Eof},
        {MPV_END_FILE_REASON_STOP, 0, EntryTracker::EndReason::Stop},
        {MPV_END_FILE_REASON_ERROR, MPV_ERROR_LOADING_FAILED, EntryTracker::EndReason::Error},
        {MPV_END_FILE_REASON_QUIT, 0, EntryTracker::EndReason::Other},
        {MPV_END_FILE_REASON_REDIRECT, 0, EntryTracker::EndReason::Other},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        mpv_event_end_file end{};
        end.reason = mpv_end_file_reason(row.reason);
        end.error = row.error;
        end.playlist_entry_id = 7;
        mpv_event event{};
        event.event_id = MPV_EVENT_END_FILE;
        event.data = &end;
        EXPECT_EQ(translated(event),
                  QStringList{QStringLiteral("ended 7 %1 %2").arg(int(row.expected)).arg(row.error)});
    }

    mpv_event_start_file start{};
    start.playlist_entry_id = 3;
    mpv_event event{};
    event.event_id = MPV_EVENT_START_FILE;
    event.data = &start;
    EXPECT_EQ(translated(event), QStringList{"started 3"});

    mpv_event_hook hook{};
    hook.id = 42;
    // Emptied before each reuse, so no id, error or data pointer of the event before can reach the
    // next one.
    event = {};
    event.event_id = MPV_EVENT_HOOK;
    event.data = &hook;
    EXPECT_EQ(translated(event), QStringList{"preloaded 42"});

    // A reply without a result map names no entry.
    mpv_event_command command{};
    // The zeroed command has a result of format MPV_FORMAT_NONE, so there is no map to take an
    // entry id from and the listener gets -1. The reply id and the error still come through, from
    // the event itself.
    event = {};
    event.event_id = MPV_EVENT_COMMAND_REPLY;
    event.reply_userdata = 9;
    event.error = MPV_ERROR_COMMAND;
    event.data = &command;
    EXPECT_EQ(translated(event), QStringList{QStringLiteral("reply 9 %1 -1").arg(MPV_ERROR_COMMAND)});

    // These events carry no data, so their pointer stays null and the event id alone decides the
    // call.
    const std::pair<mpv_event_id, const char*> plain[] = {
        {MPV_EVENT_FILE_LOADED, "loaded"},
        {MPV_EVENT_IDLE, "idle"},
        {MPV_EVENT_PLAYBACK_RESTART, "seek done"},
    };
    for (const auto& [id, expected] : plain) {
        event = {};
        event.event_id = id;
        EXPECT_EQ(translated(event), QStringList{expected}) << expected;
    }
    event = {};
    event.event_id = MPV_EVENT_LOG_MESSAGE;
    // An event the translator has no use for makes no call; its data is null here, so it must be
    // passed over without being read.
    EXPECT_EQ(translated(event), QStringList());
}

} // namespace
} // namespace kinoru
