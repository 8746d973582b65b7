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

class MpvSession : public QObject {
    Q_OBJECT
public:
    using EventHandler = std::function<void(const mpv_event&)>;

    // Throws KinoruError when libmpv cannot be created or initialised.
    explicit MpvSession(EventHandler onEvent, QObject* parent = nullptr);
    ~MpvSession() override;

    mpv_handle* handle() const { return m_mpv; }

    // Each throws KinoruError naming the command or property when libmpv refuses it.
    void command(const QList<QByteArray>& args);
    // Replaces the current file; gives the new playlist entry's id, or -1 when libmpv does not say.
    qint64 loadFile(const QByteArray& nativePath);
    void setFlag(const char* name, bool value);
    void setDouble(const char* name, double value);
    void observeFlag(const char* name, quint64 replyId);

public slots:
    // Handles every queued event; one wakeup may stand for many.
    void drainEvents();

private:
    static void onWakeup(void* self);
    [[noreturn]] void fail(const QString& what, int error) const;

    mpv_handle* m_mpv = nullptr;
    EventHandler m_onEvent;
    bool m_draining = false;
};

} // namespace kinoru
