// The libmpv session on its own: the user's mpv set-up is never read, and a
// command that libmpv refuses comes back as the project's exception.
#include "common/KinoruError.h"
#include "common/ErrorReporter.h"
#include "engine/MpvApi.h"
#include "engine/MpvSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mpv/client.h>

namespace kinoru {
namespace {

// Runs a real MpvSession on libmpv, with an event callback that does nothing and this reporter,
// which drops what it is told. One test plants a configuration file, builds a session and reads
// properties back through the raw client handle. The other sends refused commands through the
// session's own methods, checks the text of what is thrown, and then uses the same session once
// more.
struct IgnoringReporter : ErrorReporter {
    void report(const QString&, const QString&) override {}
};

TEST(MpvSession, IgnoresTheUsersMpvConfiguration)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("mpv")));
    QFile conf(home.filePath(QStringLiteral("mpv/mpv.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("pause=yes\nvideo-zoom=2\nosc=yes\n");
    conf.close();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // This has to come before the session is built, because libmpv looks for mpv.conf while it
    // initialises. Had the file been read, pause would come back as 1 and video-zoom as 2.0.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));

    IgnoringReporter reporter;
    MpvSession session(mpvApi(), [](const mpv_event&) {}, reporter);
    int pause = -1;
    double zoom = -1;
    ASSERT_EQ(mpv_get_property(session.handle(), "pause", MPV_FORMAT_FLAG, &pause), 0);
    ASSERT_EQ(mpv_get_property(session.handle(), "video-zoom", MPV_FORMAT_DOUBLE, &zoom), 0);
    EXPECT_EQ(pause, 0);
    EXPECT_EQ(zoom, 0.0);
    char* vo = mpv_get_property_string(session.handle(), "vo");
    EXPECT_STREQ(vo, "libmpv");
    // The string was allocated by libmpv, so it has to go back through mpv_free.
    mpv_free(vo);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(MpvSession, RefusedCommandThrowsNamingIt)
{
    IgnoringReporter reporter;
    MpvSession session(mpvApi(), [](const mpv_event&) {}, reporter);
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"no-such-command", [&] { session.commandAsync({"no-such-command"}); }},
        {"seek", [&] { session.commandAsync({"seek", "zero", "absolute"}); }},  // not a time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached only when the call returns normally; without it, a command accepted in
            // silence would pass.
            ADD_FAILURE() << "no failure";
        } catch (const KinoruError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.name))) << e.message().toStdString();
        }
    }
    // Still usable afterwards.
    EXPECT_NO_THROW(session.setFlagAsync("pause", true));
}

} // namespace
} // namespace kinoru
