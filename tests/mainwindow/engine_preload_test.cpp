// The playback engine loads in the background from the user's first step
// toward playing, and never for a window that adds nothing. This program does
// not link libmpv, so whether it is mapped says what the window did.
#include "import/MediaImport.h"
#include "mainwindow/Composition.h"
#include "shell/ShellServices.h"

#include <QTest>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mpv/client.h>
#include <string>

namespace kinoru {
namespace {

bool libmpvMapped()
{
    const std::string name = "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
    void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

struct CountingImport : MediaImport {
    int folders = 0;
    void AddMediaFile() override {}
    void AddMediaFolder() override { ++folders; }
    void AddDroppedItems(const QStringList&, qint32) override {}
};

struct NoShell : ShellServices {
    void ShowFileProperties(OnFailure) override {}
    void OpenVolumeControl() override {}
    void ShowAbout() override {}
};

TEST(EnginePreload, FolderDialogStartsLoadingTheEngineAndTheWindowAloneDoesNot)
{
    CountingImport import;
    NoShell shell;
    Composition program{import, shell};
    program.form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.form()));
    QTest::qWait(200);
    EXPECT_FALSE(libmpvMapped());

    program.form().menuAction(u"folder")->trigger();
    EXPECT_EQ(import.folders, 1);
    EXPECT_TRUE(QTest::qWaitFor(libmpvMapped, 20000));
}

} // namespace
} // namespace kinoru
