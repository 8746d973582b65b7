// Bad input and faults in the real window: broken media, things that are not
// files, files that change under the playlist and awkward names, fed through the
// real folder import and file dialog and played by double-click and by the end
// of the previous file. Each must end in a clear message or a clean refusal, the
// window must stay responsive and the playlist as it was; names of any bytes play.
#include "fixtures/FolderBrowserDriver.h"
#include "fixtures/ShownLines.h"
#include "fixtures/ModalDriver.h"
#include "fixtures/TestMedia.h"
#include "fixtures/Unprivileged.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "platform/NativePath.h"
#include "playback/MediaPlayerWidget.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ftw.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWait = 30000;  // generous: CI may have two loaded cores

using test::shownLines;

// Files are written and read by their bytes, so names that are not UTF-8 stay exact.
int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

bool writeBytes(const QByteArray& path, const QByteArray& content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && ok;
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray randomBytes(int size, unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(gen() & 0xff);
    return bytes;
}

// How playing one entry ended, as the user saw it.
struct Outcome {
    bool played = false;       // its picture or sound runs
    QString playerMessage;     // the message in the player's area
    QString boxMessage;        // the message box's text and details
    bool seen() const { return played || !playerMessage.isEmpty() || !boxMessage.isEmpty(); }
    std::string describe() const
    {
        return (u"played="_s + (played ? u"yes"_s : u"no"_s) + u" player=["_s + playerMessage + u"] box=["_s + boxMessage
                + u"]"_s)
            .toStdString();
    }
};

class BadInput : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        ASSERT_TRUE(test::makeVideo(s_media->filePath(u"video.mpg"_s), 1.0));
        ASSERT_TRUE(test::runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=660:duration=1", "-c:a", "libmp3lame",
                                     s_media->filePath(u"tone.mp3"_s)}));
        s_video = readBytes(s_media->filePath(u"video.mpg"_s));
        s_tone = readBytes(s_media->filePath(u"tone.mp3"_s));
        ASSERT_GT(s_video.size(), 10000);
        ASSERT_GT(s_tone.size(), 1000);
    }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Another user must reach the files for the row that drops to one.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        m_folder = QDir(m_dir.path()).canonicalPath() + u"/入力"_s;
        ASSERT_TRUE(QDir().mkpath(m_folder));

        // Message boxes are read and closed as a user would, whenever one comes up.
        m_boxWatch.setInterval(50);
        QObject::connect(&m_boxWatch, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_boxes << box->text() + u'\n' + box->informativeText();
            box->button(QMessageBox::Ok)->click();
        });
        m_boxWatch.start();

        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        activate();
    }

    void TearDown() override
    {
        // By bytes: Qt's own removal cannot name files that are not UTF-8.
        ::nftw(QFile::encodeName(m_dir.path()).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    Form1& form() { return app.form(); }
    PlaylistStore& store() { return app.store(); }
    MediaPlayerWidget& player() { return form().MediaPlayer1(); }
    QListView* list() { return form().List1(); }
    bool waitFor(const std::function<bool()>& condition, int ms = kWait) { return QTest::qWaitFor(condition, ms); }

    QByteArray at(const QByteArray& name) const { return toNativePath(m_folder) + '/' + name; }
    void put(const QByteArray& name, const QByteArray& content) { ASSERT_TRUE(writeBytes(at(name), content)); }

    void activate()
    {
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), kWait));
    }

    // The folder through the folder browser (Ctrl+G), as a user adds it.
    void importFolder()
    {
        test::chooseFolderWhenAsked(m_folder);
        activate();
        const qint32 before = store().lngFileCount;
        QTest::keyClick(form().windowHandle(), Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] {
            return store().lngFileCount > before && list()->model()->rowCount() == store().lngFileCount;
        }));
    }

    // One name typed into the file dialog of the upper toolbar.
    void addThroughFileDialog(const QString& name)
    {
        test::whenModalShown([&, name](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* edit = modal->findChild<QLineEdit*>(u"fileNameEdit"_s);
            if (dialog && edit) {
                dialog->setDirectory(m_folder);
                QTest::keyClicks(edit, name);
                QTest::keyClick(edit, Qt::Key_Return);
            }
            if (modal->isVisible())
                modal->close();
        });
        activate();
        for (QAction* action : form().Toolbar1()->actions()) {
            if (action->text() == u"ファイルを追加する"_s) {
                QWidget* w = form().Toolbar1()->widgetForAction(action);
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
            }
        }
        ASSERT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    }

    // Entry 1-based index of the file, by its exact bytes on disk.
    int entryOf(const QByteArray& name)
    {
        for (int i = 1; i <= store().lngFileCount; ++i) {
            if (toNativePath(store().strFiles[i]) == at(name))
                return i;
        }
        return 0;
    }

    void doubleClickEntry(int entry)
    {
        activate();
        const QModelIndex index = list()->model()->index(entry - 1, 0);
        list()->scrollTo(index);
        const QPoint centre = list()->visualRect(index).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, centre);
    }

    // Double-clicks the entry and waits until the user can tell how it went.
    Outcome play(int entry)
    {
        m_boxes.clear();
        // The file before must not be taken for this one.
        app.playback().MediaClose();
        waitFor([&] { return player().engine().position() < 0; });
        doubleClickEntry(entry);
        Outcome outcome;
        waitFor([&] {
            outcome.boxMessage = m_boxes.join(u'\n');
            outcome.playerMessage = player().messageText();
            outcome.played = outcome.playerMessage.isEmpty() && player().engine().position() > 0.1;
            return outcome.seen();
        });
        return outcome;
    }

    // The event loop still turns, the window is there and every line is as it was.
    void expectIntact(const QStringList& lines)
    {
        bool ticked = false;
        QTimer::singleShot(0, [&] { ticked = true; });
        EXPECT_TRUE(waitFor([&] { return ticked; }));
        EXPECT_TRUE(form().isVisible());
        EXPECT_EQ(shownLines(*list()), lines);
    }

    static QTemporaryDir* s_media;
    static QByteArray s_video;
    static QByteArray s_tone;
    QTemporaryDir m_dir;
    QString m_folder;
    QTimer m_boxWatch;
    QStringList m_boxes;
    Composition app;
};

QTemporaryDir* BadInput::s_media = nullptr;
QByteArray BadInput::s_video;
QByteArray BadInput::s_tone;

TEST_F(BadInput, BrokenMediaAndAwkwardNamesThroughTheFolderImport)
{
    enum Expect { Plays, Refused, Either };
    struct Row {
        QByteArray name;
        QByteArray content;
        Expect expect;
    };
    const qsizetype n = s_video.size();
    const std::vector<Row> rows{
        {"cut-00.mpg", s_video.left(0), Refused},
        {"cut-00.2.mpg", s_video.left(n / 500), Refused},  // opens, but holds nothing to play
        {"cut-01.mpg", s_video.left(n / 100), Either},
        {"cut-10.mpg", s_video.left(n / 10), Either},
        {"cut-50.mpg", s_video.left(n / 2), Plays},
        {"cut-99.mpg", s_video.left(n * 99 / 100), Plays},
        {"noise.mpg", randomBytes(200000, 1), Refused},
        {"noise.mp3", randomBytes(200000, 2), Refused},
        {"empty.mp3", {}, Refused},
        {"with  spaces .mpg", s_video, Plays},
        {"#hash#.mpg", s_video, Plays},
        {"100%20%.mpg", s_video, Plays},
        {"it's \"quoted\".mpg", s_video, Plays},
        {"new\nline.mpg", s_video, Plays},
        {"-leading-dash.mpg", s_video, Plays},
        {"back\\slash.mpg", s_video, Plays},
        {"日本語の　映像.mpg", s_video, Plays},
        {"latin1-\xe9t\xe9-\xff\xfe.mpg", s_video, Plays},
        {"bad-utf8-\xc3(\x80.mp3", s_tone, Plays},
    };
    for (const Row& row : rows)
        put(row.name, row.content);
    // Not files: the import passes them over.
    ASSERT_EQ(::mkdir(at("x.mpg").constData(), 0755), 0);
    ASSERT_EQ(::mkfifo(at("x.mp3").constData(), 0644), 0);

    importFolder();
    const QStringList lines = shownLines(*list());
    ASSERT_EQ(store().lngFileCount, qint32(rows.size())) << lines.join(u'|').toStdString();
    EXPECT_EQ(entryOf("x.mpg"), 0);
    EXPECT_EQ(entryOf("x.mp3"), 0);
    form().grab().save(test::testOutputDir() + u"/bad-input-list.png"_s);

    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromLatin1(row.name.toPercentEncoding()).toStdString());
        const int entry = entryOf(row.name);
        ASSERT_GT(entry, 0) << "not listed with its exact bytes";
        const Outcome outcome = play(entry);
        ASSERT_TRUE(outcome.seen()) << "no message and nothing playing";
        if (row.expect == Plays) {
            EXPECT_TRUE(outcome.played) << outcome.describe();
        } else if (row.expect == Refused || !outcome.played) {
            EXPECT_FALSE(outcome.played) << outcome.describe();
            // The message names the file the user picked.
            EXPECT_TRUE((outcome.playerMessage + outcome.boxMessage).contains(fromNativePath(row.name)))
                << outcome.describe();
        }
        expectIntact(lines);
    }
}

TEST_F(BadInput, FilesThatChangeOrCannotBeReadWhileListed)
{
    put("gone.mpg", s_video);
    put("swapped.mpg", s_video);
    put("locked.mpg", s_video);
    ASSERT_EQ(::chmod(at("locked.mpg").constData(), 0), 0);
    importFolder();
    const QStringList lines = shownLines(*list());
    ASSERT_EQ(lines.size(), 3);

    // Deleted after it was added: the box names it, the entry stays.
    ASSERT_EQ(::unlink(at("gone.mpg").constData()), 0);
    Outcome outcome = play(entryOf("gone.mpg"));
    EXPECT_FALSE(outcome.played);
    EXPECT_TRUE((outcome.boxMessage + outcome.playerMessage).contains(u"gone.mpg"_s)) << outcome.describe();
    expectIntact(lines);

    // Replaced by another file: what is on disk now plays, here sound alone.
    ASSERT_EQ(::unlink(at("swapped.mpg").constData()), 0);
    put("swapped.mpg", s_tone);
    outcome = play(entryOf("swapped.mpg"));
    EXPECT_TRUE(outcome.played) << outcome.describe();
    EXPECT_FALSE(player().engine().isVideoShown());
    expectIntact(lines);

    // At its end the list wraps to the deleted file: reached by the automatic
    // advance, its message shows in the player's area, no box, and about two
    // seconds later the advance goes on to the next entry.
    ASSERT_EQ(entryOf("swapped.mpg"), 3);
    ASSERT_TRUE(waitFor([&] { return player().messageText().contains(u"gone.mpg"_s); }));
    QElapsedTimer shown;
    shown.start();
    EXPECT_EQ(store().lngNowIndex, entryOf("gone.mpg"));
    ASSERT_TRUE(waitFor([&] { return store().lngNowIndex != entryOf("gone.mpg"); }));
    EXPECT_GE(shown.elapsed(), 1500);
    EXPECT_EQ(store().lngNowIndex, entryOf("locked.mpg"));
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(u'\n').toStdString();
    app.playback().MediaClose();
    expectIntact(lines);

    // Without read permission, as a user other than root.
    const int locked = entryOf("locked.mpg");
    bool ran = test::asUnprivileged([&] { outcome = play(locked); });
    if (!ran)
        GTEST_SKIP() << "cannot take on another user here";
    EXPECT_FALSE(outcome.played) << outcome.describe();
    EXPECT_TRUE((outcome.boxMessage + outcome.playerMessage).contains(u"locked.mpg"_s)) << outcome.describe();
    EXPECT_TRUE(outcome.boxMessage.contains(u"権限"_s)) << outcome.describe();
    expectIntact(lines);
}

TEST_F(BadInput, NotAFileThroughTheFileDialog)
{
    ASSERT_EQ(::mkfifo(at("x.mp3").constData(), 0644), 0);
    addThroughFileDialog(u"x.mp3"_s);
    ASSERT_EQ(store().lngFileCount, 1) << "the dialog gave nothing for a FIFO";
    const QStringList lines{u"1  x.mp3"_s};
    ASSERT_TRUE(waitFor([&] { return shownLines(*list()) == lines; }));
    const Outcome outcome = play(1);
    EXPECT_FALSE(outcome.played);
    EXPECT_TRUE((outcome.boxMessage + outcome.playerMessage).contains(u"x.mp3"_s)) << outcome.describe();
    expectIntact(lines);

    // A folder named like media: the dialog opens it instead of returning it.
    ASSERT_TRUE(QDir().mkpath(m_folder + u"/x.mpg"_s));
    addThroughFileDialog(u"x.mpg"_s);
    EXPECT_EQ(store().lngFileCount, 1);
    expectIntact(lines);
}

// The end of a good file leads into failing entries: each shows its message for
// about two seconds and is skipped, until the good one plays again. Started on
// any of them by the user, it stays there.
TEST_F(BadInput, FailingEntriesAfterAGoodOneAreSkippedInTurn)
{
    put("a-good.mpg", s_video);
    put("b-cut.mpg", s_video.left(s_video.size() / 200));
    put("c-empty.mpg", {});
    put("d-cut.mpg", s_video.left(s_video.size() / 500));
    put("e-noise.mp3", randomBytes(100000, 4));
    importFolder();
    const QStringList lines = shownLines(*list());
    ASSERT_EQ(lines.size(), 5);

    int ends = 0;
    QObject::connect(&player(), &MediaPlayerWidget::endReached, [&] { ++ends; });
    Outcome outcome = play(1);
    ASSERT_TRUE(outcome.played) << outcome.describe();
    // Each failing entry in turn, its message in sight for about two seconds.
    for (int entry = 2; entry <= 5; ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(waitFor([&] { return store().lngNowIndex == entry && !player().messageText().isEmpty(); }))
            << store().lngNowIndex;
        QElapsedTimer shown;
        shown.start();
        EXPECT_TRUE(player().messageText().contains(QFileInfo(store().strFiles[entry]).fileName()))
            << player().messageText().toStdString();
        ASSERT_TRUE(waitFor([&] { return store().lngNowIndex != entry; }));
        EXPECT_GE(shown.elapsed(), 1500);
    }
    // Back to the good one, which plays again.
    EXPECT_EQ(store().lngNowIndex, 1);
    EXPECT_TRUE(waitFor([&] { return player().messageText().isEmpty() && player().engine().position() > 0.1; }));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(u'|').toStdString();
    expectIntact(lines);

    // Started by the user on a failing entry (an empty file, a file of noise),
    // each stays where it is.
    for (int entry : {3, 5}) {
        SCOPED_TRACE(entry);
        outcome = play(entry);
        EXPECT_FALSE(outcome.played) << outcome.describe();
        QTest::qWait(2500);
        EXPECT_EQ(store().lngNowIndex, entry);
        EXPECT_EQ(player().messageText(), outcome.playerMessage);
        expectIntact(lines);
    }
}

} // namespace
} // namespace kinoru

namespace kinoru {
namespace {

// Every entry fails, each a cut file that libmpv opens and ends at once with
// nothing of it played. Chosen by the user, the first stays with its message.
// Reached by the automatic advance, each is skipped in turn until every entry
// has failed in the pass: playing stops there, its message in sight, no loop.
TEST_F(BadInput, EveryEntryFailingStopsAfterOnePass)
{
    put("1.mpg", s_video);
    for (const char* name : {"2.mpg", "3.mpg"})
        put(name, s_video.left(s_video.size() / 500));
    importFolder();
    const QStringList lines = shownLines(*list());
    int ends = 0;
    QObject::connect(&player(), &MediaPlayerWidget::endReached, [&] { ++ends; });
    QList<qint32> failedAt;
    QObject::connect(&player(), &MediaPlayerWidget::failed, [&] { failedAt << store().lngNowIndex; });

    // The first plays, and is cut while it does: the pass that follows finds
    // nothing to play, itself included.
    Outcome outcome = play(1);
    ASSERT_TRUE(outcome.played) << outcome.describe();
    ASSERT_EQ(::unlink(at("1.mpg").constData()), 0);  // a new file: libmpv reads on in the old one
    put("1.mpg", s_video.left(s_video.size() / 500));
    ASSERT_TRUE(waitFor([&] { return failedAt.size() == 3; }, 3 * kWait));
    EXPECT_EQ(failedAt, (QList<qint32>{2, 3, 1}));
    QTest::qWait(4000);
    EXPECT_EQ(failedAt.size(), 3) << "no second pass";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(store().lngNowIndex, 1);
    EXPECT_TRUE(player().messageText().contains(u"1.mpg"_s)) << player().messageText().toStdString();
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(u'|').toStdString();
    expectIntact(lines);

    // Chosen by the user, a failing entry stays.
    outcome = play(2);
    EXPECT_FALSE(outcome.played) << outcome.describe();
    EXPECT_TRUE(outcome.playerMessage.contains(u"2.mpg"_s)) << outcome.describe();
    QTest::qWait(3000);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(store().lngNowIndex, 2);
    EXPECT_EQ(player().messageText(), outcome.playerMessage);
    expectIntact(lines);
}

} // namespace
} // namespace kinoru
