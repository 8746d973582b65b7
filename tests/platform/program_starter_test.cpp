// Starting a program by name from PATH, detached, without a shell; the Windows
// mixer's name falls back to the desktop's mixers. Recording scripts in a
// temporary PATH stand for the programs.
#include "common/KinoruError.h"
#include "platform/ProgramStarter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kinoru;

namespace {

class ProgramStarterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    // A program that writes its arguments, one a line, to <name>.started beside it.
    void addScript(const QString& name, bool executable = true)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' started \"$@\" > \"$0.started\"\n");
        f.close();
        f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    : QFile::ReadOwner | QFile::WriteOwner);
    }
    // The lines the script wrote, once it has run; empty if it never ran.
    QStringList startedWith(const QString& name)
    {
        const QString record = dir.filePath(name + QStringLiteral(".started"));
        if (!QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 20000))
            return {};
        QFile f(record);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QByteArray savedPath;
};

TEST_F(ProgramStarterTest, ProgramOfTheExactNameComesFirst)
{
    addScript(QStringLiteral("sndvol32"));
    addScript(QStringLiteral("pavucontrol"));
    ProgramStarter starter;
    EXPECT_GT(starter.start(QStringLiteral("sndvol32"), 1), 0);
    EXPECT_EQ(startedWith(QStringLiteral("sndvol32")), QStringList{"started"});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pavucontrol.started"))));
}

TEST_F(ProgramStarterTest, WindowsMixerMapsToTheFirstDesktopMixerFound)
{
    struct Case {
        QStringList installed;
        QString expected;
        QStringList arguments;
    };
    const Case cases[] = {
        {{"pavucontrol-qt", "pavucontrol"}, "pavucontrol", {"started"}},
        {{"qasmixer", "gnome-control-center"}, "gnome-control-center", {"started", "sound"}},
        {{"kcmshell5"}, "kcmshell5", {"started", "kcm_pulseaudio"}},
        {{"x-terminal-emulator", "alsamixer"}, "x-terminal-emulator", {"started", "-e", "alsamixer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        for (const QString& entry : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(entry));
        for (const QString& program : c.installed)
            addScript(program);
        EXPECT_GT(ProgramStarter().start(QStringLiteral("sndvol32"), 1), 0);
        EXPECT_EQ(startedWith(c.expected), c.arguments);
    }
}

TEST_F(ProgramStarterTest, NothingStartableThrowsNamingWhatWasTried)
{
    addScript(QStringLiteral("pavucontrol"), false);     // not executable
    addScript(QStringLiteral("x-terminal-emulator"));    // but no alsamixer to run in it
    try {
        ProgramStarter().start(QStringLiteral("sndvol32"), 1);
        FAIL() << "no mixer should have started";
    } catch (const KinoruError& e) {
        for (const ProgramCandidate& candidate : ProgramStarter::desktopMixers())
            EXPECT_TRUE(e.message().contains(candidate.describe())) << candidate.describe().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("sndvol32")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("ボリュームコントロール")));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x-terminal-emulator.started"))));
}

TEST_F(ProgramStarterTest, EmptyPathEntryNeverMeansTheCurrentFolder)
{
    addScript(QStringLiteral("sndvol32"));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    qputenv("PATH", ":");
    EXPECT_THROW(ProgramStarter().start(QStringLiteral("sndvol32"), 1), KinoruError);
    QDir::setCurrent(saved);
}

TEST_F(ProgramStarterTest, NamesAndArgumentsAreNeverParsedByAShell)
{
    addScript(QStringLiteral("a;b"));
    // A shell would have run "a" and then "b"; here the name is one program.
    EXPECT_GT(ProgramStarter().start(QStringLiteral("a;b"), 1), 0);
    EXPECT_EQ(startedWith(QStringLiteral("a;b")), QStringList{"started"});
}

} // namespace
