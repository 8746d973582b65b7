// Libraries opened at run time: the loader's failures reach the user as
// messages, and libmpv and FFmpeg stay out of the process until a file needs
// them (a start-up that mapped them took six times as long as a bare window).
#include "common/KinoruError.h"
#include "common/SharedLibrary.h"
#include "fixtures/TestMedia.h"
#include "playback/MediaPlayerWidget.h"
#include "shell/MediaFacts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <link.h>

namespace kinoru {
namespace {

// Checks run-time loading from two sides: SharedLibrary is used directly, on the C library and on
// names that do not exist, and the media engines are watched through the process's own list of
// loaded objects. isMapped tells whether a loaded object has the given text in its path. The
// engine test asks it before and after each step, so the steps must keep their order: a library
// mapped too early fails the "not yet" checks.
bool isMapped(const char* fileNamePart)
{
    // A non-zero return ends the walk and becomes the result of dl_iterate_phdr, so 0 at the end
    // means that no object matched.
    auto visit = [](dl_phdr_info* info, size_t, void* part) -> int {
        return info->dlpi_name && std::strstr(info->dlpi_name, static_cast<const char*>(part)) ? 1 : 0;
    };
    return dl_iterate_phdr(visit, const_cast<char*>(fileNamePart)) != 0;
}

TEST(SharedLibrary, ResolvesAFunctionOfALibrary)
{
    const SharedLibrary libc("libc.so.6", QStringLiteral("C library: "));
    size_t (*length)(const char*) = nullptr;
    libc.resolve(length, "strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("abc"), 3u);
}

TEST(SharedLibrary, AMissingLibraryOrSymbolThrowsAMessageNamingIt)
{
    struct Case {
        const char* library;
        const char* symbol;  // nullptr: the library itself is missing
        const char* named;
    };
    const Case cases[] = {
        {"libkinoru-no-such-library.so.1", nullptr, "libkinoru-no-such-library.so.1"},
        {"libc.so.6", "kinoru_no_such_symbol", "kinoru_no_such_symbol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        try {
            // The first case has no symbol to look up, so the constructor is expected to throw
            // before resolve is reached.
            const SharedLibrary library(c.library, QStringLiteral("テスト: "));
            void (*function)() = nullptr;
            library.resolve(function, c.symbol);
            ADD_FAILURE() << "no error";
        } catch (const KinoruError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("テスト: "))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String(c.named))) << error.message().toStdString();
        }
    }
}

TEST(EnginesLoadOnFirstUse, FfmpegAtTheFirstProbeAndLibmpvAtTheFirstFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    ASSERT_TRUE(test::writeWav(wav, 1.0));

    MediaPlayerWidget player;
    player.resize(320, 240);
    player.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));
    EXPECT_FALSE(isMapped("libmpv.so"));
    EXPECT_FALSE(isMapped("libavformat.so"));

    const MediaFacts facts = probeMedia(QFile::encodeName(wav));
    EXPECT_TRUE(facts.probed) << facts.error.toStdString();
    EXPECT_TRUE(isMapped("libavformat.so"));
    EXPECT_FALSE(isMapped("libmpv.so"));

    player.setFileName(wav);
    // Polls for up to 10 seconds, so libmpv may be mapped after setFileName has returned.
    EXPECT_TRUE(QTest::qWaitFor([] { return isMapped("libmpv.so"); }, 10000));
    player.close();
}

} // namespace
} // namespace kinoru
