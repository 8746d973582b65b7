#pragma once
// One libmpv player instance: created without user configuration, scripts or
// controls of its own, driven by argument-array commands, and its events drained
// on the GUI thread. The wakeup callback only posts a queued call to drainEvents().
#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>

struct mpv_handle;
struct mpv_event;

namespace kinoru {

class ErrorReporter;
struct MpvApi;

class MpvSession : public QObject {
    Q_OBJECT
public:
    using EventHandler = std::function<void(const mpv_event&)>;

    // Every call goes through api (libmpv's functions, or a test's stand-ins).
    // A failure that onEvent lets through goes to reporter. Throws KinoruError
    // when libmpv cannot be created or initialised.
    MpvSession(const MpvApi& api, EventHandler onEvent, ErrorReporter& reporter, QObject* parent = nullptr);
    ~MpvSession() override;

    mpv_handle* handle() const { return m_mpv; }

    // Each throws KinoruError naming the property or hook when libmpv refuses it.
    // Reports the property's changes as MPV_EVENT_PROPERTY_CHANGE with replyId;
    // its format is MPV_FORMAT_NONE while the property is unavailable.
    void observe(const char* name, quint64 replyId);
    // libmpv stops at the hook, reports it as MPV_EVENT_HOOK with replyId, and
    // waits for continueHook(); meanwhile properties can be read without delay.
    void addHook(const char* name, quint64 replyId);
    void continueHook(quint64 hookId);
    // The property's value now, or false when it is unavailable. Only where
    // libmpv waits for this client (at a hook): elsewhere it may wait for a frame.
    bool readDouble(const char* name, double& value) const;
    // Sets the property and waits for libmpv to take it; the same rule as readDouble.
    void setStringNow(const char* name, const char* value);
    // Whether the file begun last has a video track that is a picture of its own
    // (cover art is not shown); the same rule as readDouble.
    bool hasVideoTrack() const;

    // Queued for libmpv's core without waiting for it: the GUI thread must not
    // block on the core while the core waits for the GUI thread to draw a frame,
    // as it does around the end of a file. A command libmpv cannot parse throws at
    // once; how it went comes later as MPV_EVENT_COMMAND_REPLY with replyId.
    void commandAsync(const QList<QByteArray>& args, quint64 replyId = 0);
    void setFlagAsync(const char* name, bool value);
    void setStringAsync(const char* name, const char* value);
    void setDoubleAsync(const char* name, double value);
    // The value comes later as MPV_EVENT_GET_PROPERTY_REPLY with replyId, as a node.
    void readAsync(const char* name, quint64 replyId);

    // Stops playing and waits, at most timeoutMs, until libmpv has closed its
    // outputs, running meanwhile() between its events; the events are dropped.
    // For going away: what is left to close then takes no time.
    void stopAndWaitIdle(const std::function<void()>& meanwhile, int timeoutMs);

    // A file starts or play goes on: when the sound server went away under
    // libmpv, which then fell back to no sound output, the output is made again,
    // so that the sound comes back once the server is back.
    void reviveSoundOutput();
    // Whether libmpv plays on its silent fallback since the sound server went away.
    bool soundLost() const { return m_soundLost; }

    // The playlist entry id in a loadfile command's reply, or -1.
    static qint64 loadedEntryId(const mpv_event& reply);

public slots:
    // Handles every queued event; one wakeup may stand for many.
    void drainEvents();

signals:
    void soundLostChanged();

private:
    static void onWakeup(void* self);
    // Takes the events of the sound output's name; false for every other event.
    bool takeSoundOutputEvent(const mpv_event& event);
    [[noreturn]] void fail(const QString& what, int error) const;

    const MpvApi& m_api;
    mpv_handle* m_mpv = nullptr;
    EventHandler m_onEvent;
    ErrorReporter& m_reporter;
    bool m_draining = false;
    bool m_hadSound = false;   // a real sound output has played in this session
    bool m_soundLost = false;  // since then, libmpv fell back to no sound output
};

} // namespace kinoru
