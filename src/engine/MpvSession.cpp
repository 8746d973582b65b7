#include "MpvSession.h"

#include "MpvApi.h"
#include "MpvErrorText.h"
#include "MpvNames.h"
#include "common/ErrorReporter.h"
#include "common/KinoruError.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <utility>
#include <vector>

namespace kinoru {

namespace {

struct Option {
    const char* name;
    const char* value;
};

// libmpv must behave as a component of this window: nothing of the user's mpv
// set-up, no terminal, no on-screen display, no keys of its own; the picture goes
// through the render API only, and the handle stays alive between files. With no
// sound device the picture still plays: libmpv would end every file with an error.
// A file that has played to its end stays open on its last frame, unpaused,
// until the next one replaces it: libmpv then goes straight from one file to the
// next and keeps its picture output, instead of closing it on its way into idle
// and making it again for every file. The entry cued behind the current one is
// opened ahead of its turn, behind less buffered sound (see kAudioBuffer).
// Gapless sound starts off, and the player turns it on only while an entry is
// cued: without it, libmpv reports the end of a file only once the sound output
// has played all of it, so a file given at that moment throws nothing away.
// libmpv's search for files beside the media is off: it lists the folder at every
// file start (see ExternalFiles for the subtitles looked up instead; external
// cover art is never shown, as audio-display is off).
// libmpv hands each frame over at the time it is due (video-timing-offset 0):
// otherwise it hands it over ahead, and the render waits on the window's thread
// for that time (up to 50 ms a frame), with every other event of the window,
// a screen reader's calls among them, waiting behind it.
constexpr Option kOptions[] = {
    {mpv::kConfig, mpv::kNo},
    {mpv::kLoadScripts, mpv::kNo},
    {mpv::kOsc, mpv::kNo},
    {mpv::kInputDefaultBindings, mpv::kNo},
    {mpv::kInputVoKeyboard, mpv::kNo},
    {mpv::kInputTerminal, mpv::kNo},
    {mpv::kTerminal, mpv::kNo},
    {mpv::kOsdLevel, "0"},
    {mpv::kYtdl, mpv::kNo},
    {mpv::kResumePlayback, mpv::kNo},
    {mpv::kSaveOnQuit, mpv::kNo},
    {mpv::kVo, mpv::kVoLibmpv},
    {mpv::kIdle, mpv::kYes},
    {mpv::kKeepOpen, mpv::kYes},
    {mpv::kKeepOpenPause, mpv::kNo},
    {mpv::kGaplessAudio, mpv::kNo},
    {mpv::kAudioBuffer, mpv::kAudioBufferSeconds},
    {mpv::kPrefetchPlaylist, mpv::kYes},
    {mpv::kAudioDisplay, mpv::kNo},
    {mpv::kAudioFallbackToNull, mpv::kYes},
    {mpv::kSubAuto, mpv::kNo},
    {mpv::kAudioFileAuto, mpv::kNo},
    {mpv::kCoverArtAuto, mpv::kNo},
    {mpv::kGpuHwdecInterop, mpv::kNo},
    {mpv::kAudioClientName, mpv::kClientName},
    {mpv::kAudioPitchCorrection, mpv::kYes},
    {mpv::kVideoTimingOffset, "0"},
};

// The reply id of the sound output's name, followed by the session itself; the
// event translator numbers its properties from 1.
constexpr quint64 kSoundOutputReply = ~quint64(0) - 1;

} // namespace

MpvSession::MpvSession(const MpvApi& api, EventHandler onEvent, ErrorReporter& reporter, QObject* parent)
    : QObject(parent), m_api(api), m_onEvent(std::move(onEvent)), m_reporter(reporter)
{
    m_mpv = m_api.create();
    if (!m_mpv)
        throw KinoruError(QStringLiteral("再生エンジン (libmpv) を起動できませんでした。"));
    for (const Option& o : kOptions) {
        const int rc = m_api.set_option_string(m_mpv, o.name, o.value);
        if (rc < 0) {
            m_api.terminate_destroy(m_mpv);
            m_mpv = nullptr;
            throw KinoruError(QStringLiteral("再生エンジンの設定 %1=%2 が受け付けられませんでした: %3")
                                  .arg(QString::fromLatin1(o.name), QString::fromLatin1(o.value), mpvErrorText(rc)));
        }
    }
    // A libmpv built without one of these keeps its own probe list instead.
    m_api.set_option_string(m_mpv, mpv::kAo, mpv::kAoDrivers);
    const int rc = m_api.initialize(m_mpv);
    if (rc < 0) {
        m_api.terminate_destroy(m_mpv);
        m_mpv = nullptr;
        throw KinoruError(QStringLiteral("再生エンジンを初期化できませんでした: %1").arg(mpvErrorText(rc)));
    }
    m_api.set_wakeup_callback(m_mpv, &MpvSession::onWakeup, this);
    // Not a failure of the session when refused: only the sound's return depends on it.
    m_api.observe_property(m_mpv, kSoundOutputReply, mpv::kCurrentAo, MPV_FORMAT_STRING);
}

MpvSession::~MpvSession()
{
    // After this returns no callback is running or will run, so no call can be
    // posted to this object any more; calls already posted die with it.
    m_api.set_wakeup_callback(m_mpv, nullptr, nullptr);
    m_api.terminate_destroy(m_mpv);
}

void MpvSession::onWakeup(void* self)
{
    // Runs on one of libmpv's threads: post, and do nothing else.
    QMetaObject::invokeMethod(static_cast<MpvSession*>(self), &MpvSession::drainEvents, Qt::QueuedConnection);
}

void MpvSession::drainEvents()
{
    // A handler that runs a nested event loop would land here again; the outer
    // loop goes on draining when it returns, so the events keep their order.
    if (m_draining)
        return;
    m_draining = true;
    for (;;) {
        const mpv_event* e = m_api.wait_event(m_mpv, 0);
        if (e->event_id == MPV_EVENT_NONE)
            break;
        // The one boundary of libmpv's event path: whatever a handler lets
        // through is reported, and the events after it are handled as usual.
        if (!takeSoundOutputEvent(*e))
            runReported(m_reporter, QStringLiteral("再生"), [&] { m_onEvent(*e); });
    }
    m_draining = false;
}

bool MpvSession::takeSoundOutputEvent(const mpv_event& event)
{
    if (event.event_id != MPV_EVENT_PROPERTY_CHANGE || event.reply_userdata != kSoundOutputReply)
        return false;
    // Between files there is no output, and the name is unavailable.
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    if (property->format != MPV_FORMAT_STRING)
        return true;
    const bool none = qstrcmp(*static_cast<char**>(property->data), mpv::kAoNull) == 0;
    if (!none)
        m_hadSound = true;
    const bool lost = m_hadSound && none;
    if (lost != std::exchange(m_soundLost, lost))
        emit soundLostChanged();
    return true;
}

void MpvSession::reviveSoundOutput()
{
    // Only after a real output was lost: on a machine without sound, libmpv's
    // fallback is the output it is meant to have.
    if (m_soundLost)
        commandAsync({mpv::kAoReload});
}

void MpvSession::fail(const QString& what, int error) const
{
    throw KinoruError(QStringLiteral("再生エンジンが「%1」を受け付けませんでした: %2").arg(what, mpvErrorText(error)));
}

void MpvSession::commandAsync(const QList<QByteArray>& args, quint64 replyId)
{
    // Every argument travels as one element, byte for byte: paths are never parsed.
    std::vector<const char*> argv;
    argv.reserve(size_t(args.size()) + 1);
    for (const QByteArray& a : args)
        argv.push_back(a.constData());
    argv.push_back(nullptr);
    const int rc = m_api.command_async(m_mpv, replyId, argv.data());
    if (rc < 0)
        fail(QString::fromUtf8(args.value(0)), rc);
}

void MpvSession::setStringAsync(const char* name, const char* value)
{
    const int rc = m_api.set_property_async(m_mpv, 0, name, MPV_FORMAT_STRING, &value);
    if (rc < 0)
        fail(QString::fromLatin1(name), rc);
}

void MpvSession::setFlagAsync(const char* name, bool value)
{
    int flag = value ? 1 : 0;
    const int rc = m_api.set_property_async(m_mpv, 0, name, MPV_FORMAT_FLAG, &flag);
    if (rc < 0)
        fail(QString::fromLatin1(name), rc);
}

void MpvSession::stopAndWaitIdle(const std::function<void()>& meanwhile, int timeoutMs)
{
    const char* stop[] = {mpv::kStop, nullptr};
    if (m_api.command_async(m_mpv, 0, stop) < 0)
        return;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        meanwhile();
        const mpv_event* e = m_api.wait_event(m_mpv, 0.005);
        if (e->event_id == MPV_EVENT_IDLE)
            return;
    }
}

void MpvSession::setDoubleAsync(const char* name, double value)
{
    const int rc = m_api.set_property_async(m_mpv, 0, name, MPV_FORMAT_DOUBLE, &value);
    if (rc < 0)
        fail(QString::fromLatin1(name), rc);
}

void MpvSession::readAsync(const char* name, quint64 replyId)
{
    const int rc = m_api.get_property_async(m_mpv, replyId, name, MPV_FORMAT_NODE);
    if (rc < 0)
        fail(QString::fromLatin1(name), rc);
}

qint64 MpvSession::loadedEntryId(const mpv_event& reply)
{
    if (reply.event_id != MPV_EVENT_COMMAND_REPLY || reply.error < 0)
        return -1;
    const mpv_node& result = static_cast<const mpv_event_command*>(reply.data)->result;
    if (result.format != MPV_FORMAT_NODE_MAP)
        return -1;
    const mpv_node_list* map = result.u.list;
    for (int i = 0; i < map->num; ++i) {
        if (qstrcmp(map->keys[i], mpv::kPlaylistEntryId) == 0 && map->values[i].format == MPV_FORMAT_INT64)
            return map->values[i].u.int64;
    }
    return -1;
}

void MpvSession::addHook(const char* name, quint64 replyId)
{
    const int rc = m_api.hook_add(m_mpv, replyId, name, 0);
    if (rc < 0)
        fail(QString::fromLatin1(name), rc);
}

void MpvSession::continueHook(quint64 hookId)
{
    m_api.hook_continue(m_mpv, hookId);
}

void MpvSession::setStringNow(const char* name, const char* value)
{
    const int rc = m_api.set_property(m_mpv, name, MPV_FORMAT_STRING, &value);
    if (rc < 0)
        fail(QString::fromLatin1(name), rc);
}

bool MpvSession::readDouble(const char* name, double& value) const
{
    return m_api.get_property(m_mpv, name, MPV_FORMAT_DOUBLE, &value) >= 0;
}

bool MpvSession::hasVideoTrack() const
{
    int64_t count = 0;
    if (m_api.get_property(m_mpv, mpv::kTrackCount, MPV_FORMAT_INT64, &count) < 0)
        return false;
    for (int64_t i = 0; i < count; ++i) {
        const QByteArray prefix = mpv::kTrackList + QByteArray::number(qlonglong(i));
        char* type = nullptr;
        if (m_api.get_property(m_mpv, (prefix + "/type").constData(), MPV_FORMAT_STRING, &type) < 0)
            continue;
        const bool video = qstrcmp(type, "video") == 0;
        m_api.free(type);
        int albumArt = 0;
        m_api.get_property(m_mpv, (prefix + "/albumart").constData(), MPV_FORMAT_FLAG, &albumArt);
        if (video && !albumArt)
            return true;
    }
    return false;
}

void MpvSession::observe(const char* name, quint64 replyId)
{
    const int rc = m_api.observe_property(m_mpv, replyId, name, MPV_FORMAT_NODE);
    if (rc < 0)
        fail(QString::fromLatin1(name), rc);
}

} // namespace kinoru
