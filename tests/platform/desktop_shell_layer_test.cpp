// The shell layer's "properties" verb: to the file manager over a private
// bus when it is there, else to our own window; malformed records do nothing.
#include "fixtures/FakeFileManager.h"
#include "fixtures/PrivateSessionBus.h"
#include "platform/DesktopShellLayer.h"
#include "platform/FileManagerProperties.h"
#include "platform/ProgramStarter.h"
#include "platform/PropertiesViewer.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kinoru;

namespace {

// Takes the place of our own window: it opens nothing and notes the path bytes and the owner of
// each call, so a test can tell whether the fallback ran and with what.
class RecordingViewer : public PropertiesViewer {
public:
    QList<QPair<QByteArray, QWidget*>> shown;
    void showProperties(const QByteArray& nativePath, QWidget* owner) override { shown.append({nativePath, owner}); }
};

class DesktopShellLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty address means that the private bus did not start. The tests are then skipped,
        // as they could say nothing about the layer.
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon could not be started";
    }

    // Builds a record that the layer accepts. The malformed cases start from it and differ in one
    // field each, so a refusal can be put down to that field.
    SHELLEXECUTEINFOA record(const char* file)
    {
        SHELLEXECUTEINFOA info;
        info.cbSize = kShellExecuteInfoSize32;
        info.fMask = kSeeMaskInvokeIdList;
        // The owner travels as a window id, not as a pointer. The layer has to find the widget
        // from it again, which the fallback test checks by comparing with &owner.
        info.hwnd = quintptr(owner.winId());
        info.lpVerb = "properties";
        info.lpFile = file;
        return info;
    }

    test::PrivateSessionBus bus;
    QWidget owner;
    RecordingViewer viewer;
    ProgramStarter starter;
};

TEST_F(DesktopShellLayerTest, FileManagerGetsTheCallWhenItIsThere)
{
    test::FakeFileManager manager(bus.connect(QStringLiteral("service")));
    ASSERT_TRUE(manager.registered());
    FileManagerProperties fileManager(bus.connect(QStringLiteral("client")));
    DesktopShellLayer layer(fileManager, viewer, starter);

    // The path is given as UTF-8 bytes, and the URI must carry each of them percent-encoded. In
    // the second path the "#" becomes %23, since a bare one would begin the URI's fragment.
    const SHELLEXECUTEINFOA first = record("/media/\xE6\x98\xA0\xE7\x94\xBB.mpg");  // 映画.mpg
    const SHELLEXECUTEINFOA second = record("/media/my clip #3.wav");
    EXPECT_TRUE(layer.ShellExecuteExA(&first));
    EXPECT_TRUE(layer.ShellExecuteExA(&second));
    // The calls reach the fake over the bus while the event loop runs, so they are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.calls.size() == 2; }, 20000));
    EXPECT_EQ(manager.calls[0], QStringList{"file:///media/%E6%98%A0%E7%94%BB.mpg"});
    EXPECT_EQ(manager.calls[1], QStringList{"file:///media/my%20clip%20%233.wav"});
    // Leaves time for a late error reply to open the fallback window before the viewer is checked.
    QTest::qWait(200);
    EXPECT_TRUE(viewer.shown.isEmpty());
}

TEST_F(DesktopShellLayerTest, OwnWindowWithTheExactBytesWhenNoFileManager)
{
    FileManagerProperties fileManager(bus.connect(QStringLiteral("client")));
    DesktopShellLayer layer(fileManager, viewer, starter);
    // The bytes 82 A0 are not valid UTF-8. A trip through decoded text could change them, so the
    // viewer must get the bytes as they were given.
    const SHELLEXECUTEINFOA info = record("/media/\x82\xA0.wav");
    EXPECT_TRUE(layer.ShellExecuteExA(&info));
    // Checked without waiting: when nobody owns the file manager's name, the fallback has run
    // before ShellExecuteExA returns.
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_EQ(viewer.shown[0].first, QByteArray("/media/\x82\xA0.wav"));
    EXPECT_EQ(viewer.shown[0].second, &owner);
}

TEST_F(DesktopShellLayerTest, OwnWindowWhenTheFileManagerAnswersWithAnError)
{
    QDBusConnection service = bus.connect(QStringLiteral("service"));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));  // no object behind it
    FileManagerProperties fileManager(bus.connect(QStringLiteral("client")));
    DesktopShellLayer layer(fileManager, viewer, starter);
    const SHELLEXECUTEINFOA info = record("/media/a.wav");
    // The call reports success although the file manager's answer is still to come. The error
    // reply opens the window later, hence the wait on the next line.
    EXPECT_TRUE(layer.ShellExecuteExA(&info));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.shown.size() == 1; }, 30000));
    EXPECT_EQ(viewer.shown[0].first, QByteArray("/media/a.wav"));
}

TEST_F(DesktopShellLayerTest, MalformedRecordsDoNothing)
{
    FileManagerProperties fileManager(bus.connect(QStringLiteral("client")));
    DesktopShellLayer layer(fileManager, viewer, starter);
    SHELLEXECUTEINFOA wrongSize = record("/a.wav");
    wrongSize.cbSize = 0;
    SHELLEXECUTEINFOA otherVerb = record("/a.wav");
    otherVerb.lpVerb = "open";
    SHELLEXECUTEINFOA noVerb = record("/a.wav");
    noVerb.lpVerb = nullptr;
    const SHELLEXECUTEINFOA noFile = record(nullptr);
    const SHELLEXECUTEINFOA emptyFile = record("");
    // No file manager is on the bus here, so a record that got through would end up in the viewer,
    // which must stay empty.
    for (const SHELLEXECUTEINFOA* info : std::initializer_list<const SHELLEXECUTEINFOA*>{&wrongSize, &otherVerb, &noVerb, &noFile, &emptyFile})
        EXPECT_FALSE(layer.ShellExecuteExA(info));
    EXPECT_FALSE(layer.ShellExecuteExA(nullptr));
    EXPECT_TRUE(viewer.shown.isEmpty());
}

} // namespace
