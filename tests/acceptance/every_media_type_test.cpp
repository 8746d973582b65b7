// Every type the open-file dialog offers, as a new user tries them: a file of
// each of the 23 made here (ffmpeg, a MIDI song and metafiles written byte by
// byte), each added through the real dialog of the upper toolbar, then played
// from the first line: each plays to its end and the list moves on to the next,
// round to the first again.
#include "fixtures/MidiFixture.h"
#include "fixtures/ModalDriver.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "playback/MediaPlayerWidget.h"
#include "playlist/PlaylistStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWait = 30000;
constexpr double kSeconds = 0.3;

struct MediaType {
    QString name;           // the file's name; its type is the pattern it matches
    QStringList ffmpegArgs; // output options before the path; empty for files written here
};

// lavfi makes ffmpeg generate the input itself, so no source file is needed; the number is
// formatted in as "duration=0.3".
QStringList tone() { return {"-f", "lavfi", "-i", u"sine=frequency=440:duration=%1"_s.arg(kSeconds)}; }
// Two inputs, picture first and tone second. "-f lavfi" applies only to the "-i" that follows it,
// so each input brings its own. Codec options must be appended after both, or ffmpeg would take
// them for input options.
QStringList pictureAndTone()
{
    return QStringList{"-f", "lavfi", "-i", u"testsrc=size=160x128:rate=25:duration=%1"_s.arg(kSeconds)} + tone();
}

class EveryMediaType : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The canonical path has symbolic links resolved, so the paths built by at() can be
        // compared as text with those the playlist stores.
        m_folder = QDir(m_dir.path()).canonicalPath();
        // Must exist before the test writes the metafiles' targets into it.
        ASSERT_TRUE(QDir().mkpath(m_folder + u"/refs"_s));
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    }

    Form1& form() { return app.form(); }
    PlaylistStore& store() { return app.store(); }
    MediaPlayerWidget& player() { return form().MediaPlayer1(); }
    QString at(const QString& name) const { return m_folder + u'/' + name; }
    bool write(const QString& name, const QByteArray& bytes) { return test::writeBytes(at(name), bytes); }

    // The name typed into the dialog under the choice of types whose text starts so.
    void addThroughFileDialog(const QString& name, const QString& choice)
    {
        // Armed before the click below, because the dialog opens in answer to that click. The name
        // and the choice are captured by value, so the handler has its own copies whenever it
        // runs.
        test::whenModalShown([&, name, choice](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* edit = modal->findChild<QLineEdit*>(u"fileNameEdit"_s);
            // If some other modal window comes up, nothing is typed and it is merely closed below;
            // the caller then sees that the file count did not grow.
            if (dialog && edit) {
                // The test types a bare file name, which the dialog resolves against this folder.
                dialog->setDirectory(m_folder);
                for (const QString& filter : dialog->nameFilters()) {
                    if (filter.startsWith(choice))
                        dialog->selectNameFilter(filter);
                }
                QTest::keyClicks(edit, name);
                QTest::keyClick(edit, Qt::Key_Return);
            }
            // An accepted dialog is already hidden here. One that refused the name is still open
            // and is closed, so that the test goes on to a failed count instead of hanging.
            if (modal->isVisible())
                modal->close();
        });
        form().activateWindow();
        for (QAction* action : form().Toolbar1()->actions()) {
            if (action->text() == u"ファイルを追加する"_s) {
                QWidget* w = form().Toolbar1()->widgetForAction(action);
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kWait));
    }

    // Declared before app so that it is destroyed after it: the player and window are gone before
    // the folder is removed.
    QTemporaryDir m_dir;
    QString m_folder;
    Composition app;
};

TEST_F(EveryMediaType, EachTypeAddedThroughTheDialogPlaysToItsEndAndTheListMovesOn)
{
    const QStringList video = {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"};
    // The order matters: made[i] becomes playlist line i + 1, matching the number at the start of
    // its name, and the ends are later expected in just that order.
    const QList<MediaType> made = {
        {u"01.mpg"_s, pictureAndTone() + video},
        {u"02.rm"_s, pictureAndTone() + QStringList{"-c:v", "rv10", "-c:a", "ac3", "-f", "rm"}},
        {u"03.avi"_s, pictureAndTone() + QStringList{"-c:v", "mpeg4", "-c:a", "libmp3lame", "-f", "avi"}},
        {u"04.asf"_s, pictureAndTone() + QStringList{"-c:v", "wmv2", "-c:a", "wmav2", "-f", "asf"}},
        {u"05.wax"_s, {}},
        {u"06.asx"_s, {}},
        {u"07.mpeg"_s, pictureAndTone() + video},
        {u"08.m1v,y.mpa"_s, tone() + QStringList{"-c:a", "mp2", "-f", "mp2"}},
        {u"09.mpe"_s, pictureAndTone() + video},
        {u"10.qt"_s, pictureAndTone() + QStringList{"-c:v", "mpeg4", "-c:a", "aac", "-f", "mov"}},
        {u"11.aif"_s, tone() + QStringList{"-c:a", "pcm_s16be", "-f", "aiff"}},
        {u"12.aifc"_s, tone() + QStringList{"-c:a", "pcm_alaw", "-f", "aiff"}},
        {u"13.aiff"_s, tone() + QStringList{"-c:a", "pcm_s16be", "-f", "aiff"}},
        {u"14.mov"_s, pictureAndTone() + QStringList{"-c:v", "mpeg4", "-c:a", "aac", "-f", "mov"}},
        {u"15.au"_s, tone() + QStringList{"-c:a", "pcm_s16be", "-f", "au"}},
        {u"16.snd"_s, tone() + QStringList{"-c:a", "pcm_mulaw", "-f", "au"}},
        {u"17.mp3"_s, tone() + QStringList{"-c:a", "libmp3lame", "-f", "mp3"}},
        {u"18.mp2"_s, tone() + QStringList{"-c:a", "mp2", "-f", "mp2"}},
        {u"19.wma"_s, tone() + QStringList{"-c:a", "wmav2", "-f", "asf"}},
        {u"20.mid"_s, {}},
        {u"21.rmi"_s, {}},
        {u"22.ram"_s, {}},
        {u"23 reference.asf"_s, {}},
    };
    for (const MediaType& type : made) {
        if (!type.ffmpegArgs.isEmpty()) {
            ASSERT_TRUE(test::runFfmpeg(type.ffmpegArgs + QStringList{at(type.name)})) << type.name.toStdString();
        }
    }
    // What the metafiles name lies beside them, outside the list.
    ASSERT_TRUE(test::writeWav(at(u"refs/one.wav"_s), kSeconds));
    ASSERT_TRUE(test::writeWav(at(u"refs/two.wav"_s), kSeconds));
    // Absolute file URLs, percent-encoded, for the metafiles that name their targets in full; the
    // others use paths relative to their own folder.
    const QByteArray oneUrl = QUrl::fromLocalFile(at(u"refs/one.wav"_s)).toEncoded();
    const QByteArray twoUrl = QUrl::fromLocalFile(at(u"refs/two.wav"_s)).toEncoded();
    const QByteArray smf = test::melodySmf(kSeconds);
    ASSERT_TRUE(write(u"05.wax"_s, "<asx version=\"3.0\"><entry><ref href=\"refs/one.wav\"/></entry></asx>"));
    // The first entry offers a missing file and then a good one, so playing must fall back to the
    // second reference. The second entry adds another tone, yet the whole metafile is one playlist
    // line and must report one end.
    ASSERT_TRUE(write(u"06.asx"_s, "<ASX VERSION=\"3.0\"><ENTRY><REF HREF=\"refs/missing.wav\"/><REF HREF=\"refs/one.wav\"/>"
                                   "</ENTRY><ENTRY><REF HREF=\"" + twoUrl + "\"/></ENTRY></ASX>"));
    ASSERT_TRUE(write(u"20.mid"_s, smf));
    ASSERT_TRUE(write(u"21.rmi"_s, test::rmidWrap(smf)));
    ASSERT_TRUE(write(u"22.ram"_s, "# two tones\nrefs/one.wav\nrefs/two.wav\n--stop--\n"));
    ASSERT_TRUE(write(u"23 reference.asf"_s, "[Reference]\r\nRef1=" + oneUrl + "\r\n"));

    for (const MediaType& type : made) {
        SCOPED_TRACE(type.name.toStdString());
        const qint32 before = store().lngFileCount;
        // The .ram file is added under its own choice of types, the other 22 under the general
        // one.
        addThroughFileDialog(type.name, type.name.endsWith(u".ram"_s) ? u"Real Audio"_s : u"All Supported"_s);
        // Checked before the next line reads the new slot. The array counts from 1, so the first
        // file, with before at 0, is in strFiles[1].
        ASSERT_EQ(store().lngFileCount, before + 1) << "the dialog gave nothing";
        ASSERT_EQ(store().strFiles[before + 1], at(type.name));
    }

    // Every end, and the message in the player's area or a box at that moment.
    QList<qint32> endedAt;
    QStringList messages;
    QObject::connect(&player(), &MediaPlayerWidget::endReached, [&] {
        // Read while the signal is being delivered: the comparison with 1 to 23 holds only if the
        // index still names the line that ended, not the next.
        endedAt << store().lngNowIndex;
        if (!player().messageText().isEmpty())
            messages << player().messageText();
    });
    // A modal box runs its own event loop, in which this timer still fires. It records the text
    // and closes the box, which would otherwise hold up the pass.
    QTimer boxWatch;
    boxWatch.setInterval(50);
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text() + u' ' + box->informativeText();
            box->close();
        }
    });
    boxWatch.start();

    const QModelIndex first = form().List1()->model()->index(0, 0);
    const QPoint centre = form().List1()->visualRect(first).center();
    QTest::mouseClick(form().List1()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(form().List1()->viewport(), Qt::LeftButton, {}, centre);
    const int count = int(made.size());
    // The condition also records: a message in the player's area is stored with its line number
    // and ends the wait at once. So true means either 23 ends or a message, and the messages are
    // checked before this result.
    const bool wrapped = QTest::qWaitFor([&] {
        if (!player().messageText().isEmpty())
            messages << u"line %1: "_s.arg(store().lngNowIndex) + player().messageText();
        return endedAt.size() >= count || !messages.isEmpty();
    }, 90000);
    app.playback().MediaClose();

    QList<qint32> expected;
    for (qint32 i = 1; i <= count; ++i)
        expected << i;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u" | "_s).toStdString();
    ASSERT_TRUE(wrapped) << "ends seen: " << endedAt.size();
    // Only the first 23 ends count, so one more recorded before the close does no harm.
    EXPECT_EQ(endedAt.mid(0, count), expected);
    EXPECT_EQ(store().lngNowIndex, 1) << "after the last line the first again";
}

} // namespace
} // namespace kinoru
