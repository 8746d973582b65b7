// The file manager's properties dialog over D-Bus: the URI made from the exact
// bytes, and the call as it arrives at a file manager on a private bus.
#include "fixtures/FakeFileManager.h"
#include "fixtures/PrivateSessionBus.h"
#include "platform/FileManagerProperties.h"

#include <QDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kinoru;

namespace {

struct UriCase {
    const char* what;
    QByteArray path;
    const char* uri;
};

TEST(FileManagerUri, EveryByteReachesTheUriExactly)
{
    // Slashes stay as they are, while bytes with no plain place in a path become % and two hex
    // digits. The Shift_JIS case gives %82%A0 straight from the bytes; decoding them as UTF-8
    // first would lose them. A "%" in the name becomes %25, so it cannot be read as the start of
    // an escape.
    const UriCase cases[] = {
        {"plain", "/tmp/a.wav", "file:///tmp/a.wav"},
        {"Japanese name", "/tmp/\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.wav",
         "file:///tmp/%E3%83%86%E3%82%B9%E3%83%88.wav"},
        {"hash and spaces", "/tmp/a b/#1 c.mpg", "file:///tmp/a%20b/%231%20c.mpg"},
        {"percent and question mark", "/tmp/100%?.wav", "file:///tmp/100%25%3F.wav"},
        {"Shift_JIS bytes, not UTF-8", "/tmp/\x82\xA0\x82\xA2.wav", "file:///tmp/%82%A0%82%A2.wav"},
        {"backslash is a name character", "/tmp/a\\b.wav", "file:///tmp/a%5Cb.wav"},
    };
    for (const UriCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString uri = FileManagerProperties::fileUri(c.path);
        EXPECT_EQ(uri.toStdString(), c.uri);
        // Decoding the URI gives back the very bytes.
        const QByteArray decoded = QByteArray::fromPercentEncoding(QUrl(uri).path(QUrl::FullyEncoded).toLatin1());
        // The reverse direction guards the expected strings themselves: the encoded path, decoded
        // byte by byte, must equal the input, whatever its encoding.
        EXPECT_EQ(decoded, c.path);
    }
}

TEST(FileManagerUri, MatchesQtForValidUtf8AndResolvesRelativePaths)
{
    // For valid UTF-8 Qt's own encoder serves as the measure. The second name gathers the
    // punctuation on which encoders differ, and ends in a literal "%41" that must be escaped as
    // %2541 and not turn into "A".
    for (const QString& name : {QStringLiteral("/tmp/動画 #2 (最終).mpg"), QStringLiteral("/x/!$&'()*+,;=:@[]{}^`|\\\"<>~ é%41.wav")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(FileManagerProperties::fileUri(name.toUtf8()),
                  QString::fromLatin1(QUrl::fromLocalFile(name).toEncoded()));
    }
    // A name without a leading slash is taken from the current directory, since a file URI needs
    // an absolute path.
    EXPECT_EQ(FileManagerProperties::fileUri("clip.wav"),
              QString::fromLatin1(QUrl::fromLocalFile(QDir::current().absoluteFilePath("clip.wav")).toEncoded()));
}

class FileManagerBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a bus address there is nothing to connect to, so the tests are skipped rather
        // than failed.
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon could not be started";
    }

    test::PrivateSessionBus bus;
};

TEST_F(FileManagerBusTest, AvailableOnlyWhileTheNameIsOwned)
{
    FileManagerProperties properties(bus.connect(QStringLiteral("client")));
    EXPECT_FALSE(properties.available());
    {
        // The fake lives only in this block. When it goes, the name is no longer owned on the bus.
        test::FakeFileManager manager(bus.connect(QStringLiteral("service")));
        ASSERT_TRUE(manager.registered());
        EXPECT_TRUE(properties.available());
    }
    // The same object is asked a third time. An answer remembered from inside the block would be
    // wrong here, so the owner has to be looked up anew.
    EXPECT_FALSE(properties.available());
}

// Start-up does not connect to the bus: it is asked for at the first use, once.
TEST_F(FileManagerBusTest, AsksForTheBusOnlyAtItsFirstUse)
{
    int asked = 0;
    // Here the object gets a function that makes the connection instead of a finished one, and the
    // counter shows when and how often that function runs.
    FileManagerProperties properties([&] {
        ++asked;
        return bus.connect(QStringLiteral("client"));
    });
    EXPECT_EQ(asked, 0);
    test::FakeFileManager manager(bus.connect(QStringLiteral("service")));
    ASSERT_TRUE(manager.registered());
    EXPECT_TRUE(properties.available());
    // The second use after available(). The connection from the first use must be kept, so the
    // count below is still 1. The empty callback means that no fallback is given.
    properties.showItemProperties("/tmp/a.wav", {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.calls.isEmpty(); }, 20000));
    EXPECT_EQ(asked, 1);
}

TEST_F(FileManagerBusTest, CallArrivesWithTheUriAndNoErrorIsReported)
{
    test::FakeFileManager manager(bus.connect(QStringLiteral("service")));
    ASSERT_TRUE(manager.registered());
    FileManagerProperties properties(bus.connect(QStringLiteral("client")));
    int errors = 0;
    // The callback is for the error case alone, so after a successful call the counter must stay
    // at 0.
    properties.showItemProperties(QStringLiteral("/tmp/ファイル #1.wav").toUtf8(), [&] { ++errors; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.calls.isEmpty(); }, 20000));
    // The space and the "#" arrive as %20 and %23, and each of the four katakana as three escaped
    // bytes.
    EXPECT_EQ(manager.calls.front(),
              QStringList{QStringLiteral("file:///tmp/%E3%83%95%E3%82%A1%E3%82%A4%E3%83%AB%20%231.wav")});
    QTest::qWait(200);  // the reply has come back by now; it was no error
    EXPECT_EQ(errors, 0);
}

TEST_F(FileManagerBusTest, ErrorAnswerRunsTheFallback)
{
    // The name is owned but nothing answers the method: the reply is an error.
    QDBusConnection service = bus.connect(QStringLiteral("service"));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    FileManagerProperties properties(bus.connect(QStringLiteral("client")));
    // Owning the name is enough to count as available, even with no object behind it. The fallback
    // can therefore be started only by the error reply, which arrives later and is waited for.
    ASSERT_TRUE(properties.available());
    int errors = 0;
    properties.showItemProperties("/tmp/a.wav", [&] { ++errors; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return errors == 1; }, 20000));
}

} // namespace
