// The shell services' steps against a recording shell layer: which file the
// properties are asked for, the record's fields, and the failure rules.
#include "common/KinoruError.h"
#include "fixtures/PlaylistRig.h"
#include "fixtures/RecordingShellLayer.h"
#include "platform/NativePath.h"
#include "shell/DesktopShellServices.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace kinoru;

namespace {

// Member order matters: the references point into rig, and services is built from store, window
// and shell. It therefore comes last and is destroyed first.
class ShellServicesTest : public ::testing::Test {
public:  // the table of cases arranges the playlist through these
    void add(std::initializer_list<const char*> paths)
    {
        for (const char* p : paths)
            playlist.ListAdd(QString::fromUtf8(p));
    }

    test::PlaylistRig<> rig;
    PlaylistStore& store = *rig.store;
    test::RecordingListView& list = rig.list;
    Playlist& playlist = rig.playlist;
    QWidget window;
    test::RecordingShellLayer shell;
    DesktopShellServices services{store, &window, shell};
};

TEST_F(ShellServicesTest, RecordHoldsExactlyTheFiveFields)
{
    add({"/m/a.wav", "/m/b.mpg"});
    // Positions count from 1, so 2 means the second file added.
    store.lngNowIndex = 2;
    services.ShowFileProperties(OnFailure::Propagate);
    ASSERT_EQ(shell.executes.size(), 1);
    const test::RecordedShellExecute& call = shell.executes[0];
    EXPECT_EQ(call.info.cbSize, 60u);
    EXPECT_EQ(call.info.fMask, 12u);
    // winId() creates the native handle if the widget has none yet, so a window that was never
    // shown still has one to pass.
    EXPECT_EQ(call.info.hwnd, quintptr(window.winId()));
    EXPECT_NE(call.info.hwnd, 0u);
    EXPECT_EQ(call.verb, QByteArray("properties"));
    EXPECT_EQ(call.file, QByteArray("/m/b.mpg"));
    const SHELLEXECUTEINFOA& i = call.info;
    // Five fields are filled and checked above; the remaining ten must stay zero or null.
    EXPECT_EQ(i.lpParameters, nullptr);
    EXPECT_EQ(i.lpDirectory, nullptr);
    EXPECT_EQ(i.nShow, 0);
    EXPECT_EQ(i.hInstApp, nullptr);
    EXPECT_EQ(i.lpIDList, nullptr);
    EXPECT_EQ(i.lpClass, nullptr);
    EXPECT_EQ(i.hkeyClass, nullptr);
    EXPECT_EQ(i.dwHotKey, 0u);
    EXPECT_EQ(i.hIcon, nullptr);
    EXPECT_EQ(i.hProcess, nullptr);
    // The properties request must not also start a program; the recorder keeps the two kinds of
    // call apart.
    EXPECT_TRUE(shell.programs.isEmpty());
}

TEST_F(ShellServicesTest, FileIsTheSlotOfTheCurrentPositionAtTheMomentOfTheCall)
{
    // The lambdas capture nothing and receive the fixture as an argument, so the table can be
    // built before any case is arranged.
    struct Case {
        const char* what;
        std::function<void(ShellServicesTest&)> arrange;
        QByteArray expected;  // empty: no call at all
    };
    const Case cases[] = {
        {"position 0 before anything was played", [](ShellServicesTest& t) { t.add({"/m/a.wav"}); }, {}},
        {"a slot adding never filled", [](ShellServicesTest& t) { t.add({"/m/a.wav", "/m/b.wav"}); t.store.lngNowIndex = 5; }, {}},
        {"current slot emptied by removing an earlier entry",
         [](ShellServicesTest& t) {
             t.add({"/m/a.wav", "/m/b.wav", "/m/c.wav"});
             t.store.lngNowIndex = 3;
             // List rows count from 0 and slots from 1, so row 0 is slot 1. Removing it moves b
             // and c to slots 1 and 2, and position 3 now points at an empty slot.
             t.list.selected = 0;
             t.playlist.ListRemove();
         },
         {}},
        {"removal before the current slot shifts the next file into it",
         [](ShellServicesTest& t) {
             t.add({"/m/a.wav", "/m/b.wav", "/m/c.wav"});
             // The position stays 2 while the files move up: b goes to slot 1 and c to slot 2, so
             // c is the file asked for, although b was current before.
             t.store.lngNowIndex = 2;
             t.list.selected = 0;
             t.playlist.ListRemove();
         },
         "/m/c.wav"},
        {"the list was cleared and refilled after the entry was played",
         [](ShellServicesTest& t) {
             t.add({"/m/a.wav"});
             t.store.lngNowIndex = 1;
             // Clearing must leave the position at 1, so the next file added to slot 1 becomes the
             // one asked for.
             t.playlist.ListClear();
             t.add({"/m/d.wav"});
         },
         "/m/d.wav"},
        {"first slot", [](ShellServicesTest& t) { t.add({"/m/a b#1.wav"}); t.store.lngNowIndex = 1; }, "/m/a b#1.wav"},
        {"last slot of a full playlist",
         [](ShellServicesTest& t) {
             // The slot is written directly instead of adding files up to the limit. The capacity
             // itself is a valid position, which makes the last slot the one with that number.
             t.store.strFiles[kPlaylistCapacity] = QStringLiteral("/m/last.wav");
             t.store.lngFileCount = kPlaylistCapacity;
             t.store.lngNowIndex = kPlaylistCapacity;
         },
         "/m/last.wav"},
        {"a name that is not UTF-8 goes as its bytes",
         [](ShellServicesTest& t) {
             // The bytes pass through a QString in the playlist and must come out unchanged in the
             // shell call.
             t.playlist.ListAdd(fromNativePath("/m/\x82\xA0.wav"));
             t.store.lngNowIndex = 1;
         },
         "/m/\x82\xA0.wav"},
        {"Japanese name", [](ShellServicesTest& t) { t.add({"/m/映画.mpg"}); t.store.lngNowIndex = 1; }, "/m/映画.mpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture. The position needs its own reset because clearing the list
        // does not touch it, and old calls would spoil the count.
        playlist.ListClear();
        store.lngNowIndex = 0;
        shell.executes.clear();
        c.arrange(*this);
        // With Propagate, an error in a case fails the test; the empty slots above must therefore
        // be passed over without an exception.
        services.ShowFileProperties(OnFailure::Propagate);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(shell.executes.isEmpty());
        } else {
            // This ends the whole test on failure, because the next line reads the first call; the
            // trace names the case.
            ASSERT_EQ(shell.executes.size(), 1);
            EXPECT_EQ(shell.executes[0].file, c.expected);
        }
    }
}

TEST_F(ShellServicesTest, RightAfterADoubleClickTheFileIsThatEntrys)
{
    add({"/m/a.wav", "/m/b.mpg", "/m/c.wav"});
    // Row 1 is slot 2. The position is not set by hand here, so playSelected() has to store it
    // before the properties are asked for.
    list.selected = 1;
    rig.navigation.playSelected();
    services.ShowFileProperties(OnFailure::Propagate);
    ASSERT_EQ(shell.executes.size(), 1);
    EXPECT_EQ(shell.executes[0].file, QByteArray("/m/b.mpg"));
}

TEST_F(ShellServicesTest, PositionOutsideTheStoreFailsOnTheMenuAndIsSkippedOnTheToolbar)
{
    add({"/m/a.wav"});
    // These values lie just outside the accepted range of 0 to the capacity. An unfilled position
    // within that range, such as 5 with two files, is no error and simply makes no call.
    for (const qint32 position : {-1, kPlaylistCapacity + 1}) {
        SCOPED_TRACE(position);
        store.lngNowIndex = position;
        EXPECT_THROW(services.ShowFileProperties(OnFailure::Propagate), KinoruError);
        EXPECT_NO_THROW(services.ShowFileProperties(OnFailure::SkipStatement));
        // Neither failure mode may reach the shell: the position has to be rejected before the
        // call is made.
        EXPECT_TRUE(shell.executes.isEmpty());
    }
}

TEST_F(ShellServicesTest, WithoutAMainWindowTheHandleIsZero)
{
    // A second service on the same store and recorder, so its call is found in the same list.
    DesktopShellServices windowless(store, nullptr, shell);
    add({"/m/a.wav"});
    store.lngNowIndex = 1;
    windowless.ShowFileProperties(OnFailure::Propagate);
    ASSERT_EQ(shell.executes.size(), 1);
    EXPECT_EQ(shell.executes[0].info.hwnd, 0u);
}

TEST_F(ShellServicesTest, VolumeControlStartsTheWindowsMixerByNameInANormalWindow)
{
    services.OpenVolumeControl();
    ASSERT_EQ(shell.programs.size(), 1);
    // The program is given by bare name, with no folder.
    EXPECT_EQ(shell.programs[0].first, QStringLiteral("sndvol32"));
    EXPECT_EQ(shell.programs[0].second, 1);

    shell.failPrograms = true;
    EXPECT_THROW(services.OpenVolumeControl(), KinoruError);
    // OpenVolumeControl() takes no failure mode, unlike ShowFileProperties(), so it throws and
    // leaves it to runStatement() to swallow the error.
    EXPECT_NO_THROW(runStatement(OnFailure::SkipStatement, [&] { services.OpenVolumeControl(); }));
    EXPECT_TRUE(shell.executes.isEmpty());
}

} // namespace
