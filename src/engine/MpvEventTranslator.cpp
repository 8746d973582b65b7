#include "MpvEventTranslator.h"

#include "MpvApi.h"
#include "MpvNames.h"
#include "MpvSession.h"

#include <string_view>
#include <utility>

namespace kinoru {

namespace {

constexpr quint64 kPreloadedHook = 1;

EntryTracker::EndReason endReason(int mpvReason)
{
    switch (mpvReason) {
    case MPV_END_FILE_REASON_EOF: return EntryTracker::EndReason::Eof;
    case MPV_END_FILE_REASON_STOP: return EntryTracker::EndReason::Stop;
    case MPV_END_FILE_REASON_ERROR: return EntryTracker::EndReason::Error;
    default: return EntryTracker::EndReason::Other;
    }
}

// The node of a property followed as a node, when it holds a value of that
// format; null while the property is unavailable.
const mpv_node* nodeOf(const mpv_event_property& property, mpv_format format)
{
    if (property.format != MPV_FORMAT_NODE)
        return nullptr;
    const auto* node = static_cast<const mpv_node*>(property.data);
    return node->format == format ? node : nullptr;
}

bool doubleValue(const mpv_event_property& property, double& value)
{
    const mpv_node* node = nodeOf(property, MPV_FORMAT_DOUBLE);
    if (node)
        value = node->u.double_;
    return node != nullptr;
}

bool flagValue(const mpv_event_property& property, bool& value)
{
    const mpv_node* node = nodeOf(property, MPV_FORMAT_FLAG);
    if (node)
        value = node->u.flag;
    return node != nullptr;
}

// The display size of video-out-params (dw, dh: after the aspect), turned as
// the picture is drawn; empty when libmpv gives none.
QSize outputSize(const mpv_event_property& property)
{
    const mpv_node* node = nodeOf(property, MPV_FORMAT_NODE_MAP);
    if (!node)
        return {};
    int64_t width = 0, height = 0, rotate = 0;
    const mpv_node_list* map = node->u.list;
    for (int i = 0; i < map->num; ++i) {
        const mpv_node& value = map->values[i];
        if (value.format != MPV_FORMAT_INT64)
            continue;
        const std::string_view key = map->keys[i];
        if (key == "dw")
            width = value.u.int64;
        else if (key == "dh")
            height = value.u.int64;
        else if (key == "rotate")
            rotate = value.u.int64;
    }
    if (width <= 0 || height <= 0)
        return {};
    if (rotate % 180 == 90)
        std::swap(width, height);
    return QSize(int(width), int(height));
}

void onVideoOutParams(MpvEventTranslator::Listener& listener, const mpv_event_property& property)
{
    // Output parameters exist exactly while a video track feeds the picture.
    const bool hasVideo = property.format != MPV_FORMAT_NONE;
    listener.videoOutputChanged(hasVideo, hasVideo ? outputSize(property) : QSize());
}

void onTimePos(MpvEventTranslator::Listener& listener, const mpv_event_property& property)
{
    double seconds = 0;
    if (doubleValue(property, seconds))
        listener.timePosChanged(seconds);
}

void onDuration(MpvEventTranslator::Listener& listener, const mpv_event_property& property)
{
    double seconds = -1;  // kept while the length is unknown
    doubleValue(property, seconds);
    listener.lengthChanged(seconds);
}

void onSeekable(MpvEventTranslator::Listener& listener, const mpv_event_property& property)
{
    bool seekable = false;  // kept while libmpv does not know
    flagValue(property, seekable);
    listener.seekabilityChanged(seekable);
}

void onEofReached(MpvEventTranslator::Listener& listener, const mpv_event_property& property)
{
    // libmpv keeps a file open on its last frame once it has read all of it.
    bool reached = false;
    if (flagValue(property, reached) && reached)
        listener.eofReached();
}

QString stringField(const mpv_node& value)
{
    return value.format == MPV_FORMAT_STRING ? QString::fromUtf8(value.u.string) : QString();
}

// One entry of track-list; false for a track that is neither audio nor a subtitle.
bool readTrack(const mpv_node& entry, MediaTrack& track)
{
    if (entry.format != MPV_FORMAT_NODE_MAP)
        return false;
    bool known = false;
    const mpv_node_list* map = entry.u.list;
    for (int i = 0; i < map->num; ++i) {
        const mpv_node& value = map->values[i];
        const std::string_view key = map->keys[i];
        if (key == "type") {
            const QString type = stringField(value);
            known = type == u"audio" || type == u"sub";
            track.kind = type == u"sub" ? MediaTrack::Kind::Subtitle : MediaTrack::Kind::Audio;
        } else if (key == "id" && value.format == MPV_FORMAT_INT64) {
            track.id = value.u.int64;
        } else if (key == "lang") {
            track.language = stringField(value);
        } else if (key == "title") {
            track.title = stringField(value);
        } else if (key == "selected" && value.format == MPV_FORMAT_FLAG) {
            track.selected = value.u.flag;
        } else if (key == "external" && value.format == MPV_FORMAT_FLAG) {
            track.external = value.u.flag;
        }
    }
    return known && track.id > 0;
}

void onTrackList(MpvEventTranslator::Listener& listener, const mpv_event_property& property)
{
    MediaTracks tracks;
    if (const mpv_node* node = nodeOf(property, MPV_FORMAT_NODE_ARRAY)) {
        const mpv_node_list* list = node->u.list;
        for (int i = 0; i < list->num; ++i) {
            MediaTrack track;
            if (readTrack(list->values[i], track))
                tracks.append(track);
        }
    }
    listener.trackListChanged(tracks);
}

// libmpv's properties followed, each with its handler; the reply id of a
// property is its place in the table, from 1.
struct ObservedProperty {
    const char* name;
    void (*onChange)(MpvEventTranslator::Listener&, const mpv_event_property&);
};

constexpr ObservedProperty kObserved[] = {
    {mpv::kVideoOutParams, &onVideoOutParams},
    {mpv::kTimePos, &onTimePos},
    {mpv::kEofReached, &onEofReached},
    {mpv::kDuration, &onDuration},
    {mpv::kSeekable, &onSeekable},
    {mpv::kTrackListAll, &onTrackList},
};

} // namespace

void MpvEventTranslator::observe(MpvSession& session)
{
    for (size_t i = 0; i < std::size(kObserved); ++i)
        session.observe(kObserved[i].name, i + 1);
    // Each file's length and tracks are read while libmpv waits at its opening:
    // followed as properties, two files alike in a row would look like one.
    session.addHook(mpv::kOnPreloaded, kPreloadedHook);
}

void MpvEventTranslator::translate(const mpv_event& event) const
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        m_listener.loadReplied(event.reply_userdata, event.error, MpvSession::loadedEntryId(event));
        break;
    case MPV_EVENT_START_FILE:
        m_listener.fileStarted(static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id);
        break;
    case MPV_EVENT_FILE_LOADED:
        m_listener.fileLoaded();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        m_listener.fileEnded(end->playlist_entry_id, endReason(end->reason), end->error);
        break;
    }
    case MPV_EVENT_IDLE:
        m_listener.engineIdle();
        break;
    case MPV_EVENT_HOOK:
        m_listener.filePreloaded(static_cast<const mpv_event_hook*>(event.data)->id);
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        m_listener.seekDone();
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const quint64 id = event.reply_userdata;
        if (id >= 1 && id <= std::size(kObserved))
            kObserved[id - 1].onChange(m_listener, *static_cast<const mpv_event_property*>(event.data));
        break;
    }
    default:
        break;
    }
}

} // namespace kinoru
