// Our own properties window on media the tests make: the facts read through
// libavformat and the file system, and the lines the window shows.
#include "fixtures/TestMedia.h"
#include "platform/NativePath.h"
#include "shell/FileFacts.h"
#include "shell/MediaFacts.h"
#include "shell/PropertiesWindow.h"
#include "shell/PropertyRows.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kinoru;

namespace {

// "section/label" -> value, as the window's tree shows them.
QMap<QString, QString> shownLines(const PropertiesWindow& window)
{
    // A missing line reads back through value() as an empty string, so the tests that need a line
    // to be absent use contains() or look at the keys. If a section held the same label twice,
    // only the later value would remain, because insert() replaces.
    QMap<QString, QString> lines;
    QTreeWidget* tree = window.tree();
    for (int s = 0; s < tree->topLevelItemCount(); ++s) {
        const QTreeWidgetItem* section = tree->topLevelItem(s);
        for (int r = 0; r < section->childCount(); ++r)
            lines.insert(section->text(0) + QLatin1Char('/') + section->child(r)->text(0), section->child(r)->text(1));
    }
    return lines;
}

// Each test gets its own folder, removed with everything in it when the fixture is destroyed.
class PropertiesTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test writes to a folder that was
    // not created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // This only builds the name. Nothing is created, which lets the tests also name files that do
    // not exist.
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(PropertiesTest, WavFactsMatchWhatWasWritten)
{
    const QString wav = path(QStringLiteral("tone.wav"));
    // One second at 44100 Hz in two channels; the size and bit rate expected below follow from
    // these numbers.
    ASSERT_TRUE(test::writeWav(wav, 1.0, 44100, 2));
    const FileFacts file = readFileFacts(toNativePath(wav));
    EXPECT_TRUE(file.readable);
    EXPECT_EQ(file.name, QStringLiteral("tone.wav"));
    EXPECT_EQ(file.folder, dir.path());
    // A 44-byte header, then 44100 frames of 2 channels at 2 bytes each: 44 + 176400 = 176444
    // bytes.
    EXPECT_EQ(file.size, 44 + 44100 * 4);
    EXPECT_TRUE(file.mimeType.startsWith(QStringLiteral("audio/"))) << file.mimeType.toStdString();
    // The time is compared in both directions with two minutes of slack, so coarse file times or a
    // slow run do not fail the test.
    EXPECT_LE(qAbs(file.modified.secsTo(QDateTime::currentDateTime())), 120);

    const MediaFacts media = probeMedia(toNativePath(wav));
    ASSERT_TRUE(media.probed) << media.error.toStdString();
    EXPECT_EQ(media.container, QStringLiteral("wav"));
    EXPECT_NEAR(media.durationSeconds, 1.0, 0.01);
    // The samples alone make 1411200 bit/s. The header adds 352 bits over one second, well inside
    // the allowance of about 2822.
    EXPECT_NEAR(double(media.bitRate), 44100 * 2 * 16, 44100 * 2 * 16 / 500.0);  // the header counts too
    // This must stop the test when it fails, because the next line indexes the first stream.
    ASSERT_EQ(media.streams.size(), 1);
    const StreamFacts& audio = media.streams[0];
    EXPECT_EQ(audio.kind, StreamFacts::Kind::Audio);
    EXPECT_EQ(audio.codec, QStringLiteral("pcm_s16le"));
    EXPECT_EQ(audio.sampleRate, 44100);
    EXPECT_EQ(audio.channels, 2);
}

TEST_F(PropertiesTest, MpegWithTwoStreamsIsShownStreamByStream)
{
    // Spaces, Japanese and '#' in one name: a path taken for a URL would be cut at the '#'.
    const QString mpg = path(QStringLiteral("テスト 映像 #1.mpg"));
    ASSERT_TRUE(test::makeVideo(mpg, 2.0, 320, 240));
    PropertiesWindow window(toNativePath(mpg));
    window.show();
    // The 20 seconds are an upper limit; the wait ends as soon as the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    // The picture is there to be looked at; the result of save() is not checked.
    window.grab().save(test::testOutputDir() + QStringLiteral("/properties-window-mpeg.png"));

    const QMap<QString, QString> lines = shownLines(window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("テスト 映像 #1.mpg のプロパティ"));
    EXPECT_EQ(lines.value("ファイル/名前"), QStringLiteral("テスト 映像 #1.mpg"));
    EXPECT_EQ(lines.value("ファイル/場所"), dir.path());
    EXPECT_TRUE(lines.value("ファイル/種類").contains(QStringLiteral("video/"))) << lines.value("ファイル/種類").toStdString();
    // The encoder decides the size, so it is read from the file rather than written here as a
    // number.
    const qint64 size = QFileInfo(mpg).size();
    EXPECT_TRUE(lines.value("ファイル/サイズ").contains(QLocale(QLocale::Japanese).toString(size) + " バイト"));
    EXPECT_TRUE(lines.value("メディア/コンテナ").startsWith(QStringLiteral("mpeg")));
    // The prefix accepts anything under ten seconds, since the muxed length need not be exactly 2.
    // The probe at the end of the test holds it to within 0.1.
    EXPECT_TRUE(lines.value("メディア/再生時間").startsWith(QStringLiteral("0:00:0")));
    EXPECT_TRUE(lines.value("メディア/ビットレート").endsWith(QStringLiteral(" kbit/s")));
    EXPECT_EQ(lines.value("メディア/ストリーム数"), QStringLiteral("2"));

    // The stream order is the container's; find each by its kind.
    const QString video = lines.contains("ストリーム 1（映像）/コーデック") ? "ストリーム 1（映像）/" : "ストリーム 2（映像）/";
    // With two streams, the number that is not the video's must be the audio's. If neither stream
    // were video, the fallback names a section that does not exist, and the lookups below fail on
    // empty strings.
    const QString audio = video.startsWith("ストリーム 1") ? "ストリーム 2（音声）/" : "ストリーム 1（音声）/";
    EXPECT_TRUE(lines.value(video + "コーデック").startsWith(QStringLiteral("mpeg1video")));
    EXPECT_EQ(lines.value(video + "解像度"), QStringLiteral("320 × 240"));
    EXPECT_EQ(lines.value(video + "フレームレート"), QStringLiteral("25 fps"));
    EXPECT_TRUE(lines.value(audio + "コーデック").startsWith(QStringLiteral("mp2")));
    EXPECT_EQ(lines.value(audio + "サンプリングレート"), QStringLiteral("44,100 Hz"));
    EXPECT_EQ(lines.value(audio + "チャンネル"), QStringLiteral("1（mono）"));

    const MediaFacts media = probeMedia(toNativePath(mpg));
    EXPECT_NEAR(media.durationSeconds, 2.0, 0.1);
}

TEST_F(PropertiesTest, TagsAreShownWhenPresent)
{
    const QString flac = path(QStringLiteral("song.flac"));
    // The lavfi source generates the tone, so no input file is needed. The last argument is the
    // output path.
    ASSERT_TRUE(test::runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-metadata", "title=夜の歌",
                                 "-metadata", "artist=見本楽団", "-metadata", "album=試聴盤", "-c:a", "flac", flac}));
    PropertiesWindow window(toNativePath(flac));
    // The window is never shown here, so its lines must be there without show().
    const QMap<QString, QString> lines = shownLines(window);
    EXPECT_EQ(lines.value("タグ/タイトル"), QStringLiteral("夜の歌"));
    EXPECT_EQ(lines.value("タグ/アーティスト"), QStringLiteral("見本楽団"));
    EXPECT_EQ(lines.value("タグ/アルバム"), QStringLiteral("試聴盤"));

    const QString wav = path(QStringLiteral("plain.wav"));
    ASSERT_TRUE(test::writeWav(wav, 0.1));
    PropertiesWindow untagged(toNativePath(wav));
    // Every key is checked, not just the three labels above, so a tag line with another label
    // fails too. keys() returns its own list, which outlives the temporary map.
    for (const QString& key : shownLines(untagged).keys())
        EXPECT_FALSE(key.startsWith(QStringLiteral("タグ/"))) << key.toStdString();
}

TEST_F(PropertiesTest, UnreadableFilesStillGetAWindowSayingWhatCouldNotBeRead)
{
    const QString gone = path(QStringLiteral("消えた.wav"));
    // Writing and then removing the file leaves a valid name in an existing folder, with only the
    // file itself missing.
    ASSERT_TRUE(test::writeWav(gone, 0.1));
    ASSERT_TRUE(QFile::remove(gone));
    const QString text = path(QStringLiteral("notes.wav"));  // a media suffix on text
    {
        // The inner scope closes the file, so all 19 bytes are on disk before a window reads it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a sound at all\n");
    }

    PropertiesWindow goneWindow(toNativePath(gone));
    QMap<QString, QString> lines = shownLines(goneWindow);
    // With no file to ask, the name and folder can only come from the path.
    EXPECT_EQ(lines.value("ファイル/名前"), QStringLiteral("消えた.wav"));
    EXPECT_EQ(lines.value("ファイル/場所"), dir.path());
    EXPECT_EQ(lines.value("ファイル/状態"), QStringLiteral("ファイルが見つかりません。"));
    // value() would give an empty string for an absent line and an empty one alike; contains()
    // tells them apart.
    EXPECT_FALSE(lines.contains("ファイル/サイズ"));
    EXPECT_FALSE(lines.value("メディア/状態").isEmpty());
    EXPECT_FALSE(lines.contains("メディア/コンテナ"));

    // A FIFO would block a reader; it is named but not opened.
    const QString fifo = path(QStringLiteral("pipe.wav"));
    // Nothing opens the write end, so a probe that opened this pipe for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo(toNativePath(fifo).constData(), 0600), 0);
    PropertiesWindow fifoWindow(toNativePath(fifo));
    lines = shownLines(fifoWindow);
    EXPECT_EQ(lines.value("ファイル/名前"), QStringLiteral("pipe.wav"));
    EXPECT_TRUE(lines.value("メディア/状態").startsWith(QStringLiteral("通常のファイルではない")));

    PropertiesWindow textWindow(toNativePath(text));
    lines = shownLines(textWindow);
    // The rounded size and the exact count read the same here, because sizes below 1024 are shown
    // in plain bytes.
    EXPECT_EQ(lines.value("ファイル/サイズ"), QStringLiteral("19 バイト（19 バイト）"));
    EXPECT_TRUE(lines.value("メディア/状態").startsWith(QStringLiteral("メディアとして読み取れませんでした")))
        << lines.value("メディア/状態").toStdString();
}

TEST_F(PropertiesTest, NameThatIsNotUtf8IsReadByItsExactBytes)
{
    const QString good = path(QStringLiteral("source.wav"));
    ASSERT_TRUE(test::writeWav(good, 0.25, 8000, 1));
    // The path is joined as bytes because 0x82 cannot begin a UTF-8 sequence. The space after \xA0
    // also ends the hex escape.
    const QByteArray odd = toNativePath(dir.path()) + "/\x82\xA0 sjis.wav";
    // The POSIX call takes the bytes as they are, where QFile would want a QString.
    ASSERT_EQ(::rename(toNativePath(good).constData(), odd.constData()), 0);

    const FileFacts file = readFileFacts(odd);
    EXPECT_TRUE(file.readable) << file.error.toStdString();
    // 0.25 s at 8000 Hz is 2000 mono frames of 2 bytes, so 44 + 4000 = 4044 bytes.
    EXPECT_EQ(file.size, 44 + 2000 * 2);
    EXPECT_EQ(file.name, QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBD sjis.wav"));  // shown as replacement characters
    const MediaFacts media = probeMedia(odd);
    ASSERT_TRUE(media.probed) << media.error.toStdString();
    // value(0) gives a default StreamFacts if the list is empty, instead of reading out of range.
    EXPECT_EQ(media.streams.value(0).sampleRate, 8000);
    ::unlink(odd.constData());  // the temporary folder's own clean-up cannot name it
}

TEST_F(PropertiesTest, NamesThatLookLikeOtherProtocolsAreReadAsFiles)
{
    // Relative to the current folder, "concat:" would otherwise join two files.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Both parts exist, so a join would have real input. A failed probe then means the whole
    // string was taken as one file name, which no file here has.
    ASSERT_TRUE(test::writeWav(path("a.wav"), 0.5));
    ASSERT_TRUE(test::writeWav(path("b.wav"), 0.5));
    const MediaFacts media = probeMedia("concat:a.wav|b.wav");
    // The current folder belongs to the whole process, so it is put back before the result is
    // checked.
    QDir::setCurrent(saved);
    EXPECT_FALSE(media.probed);
}

TEST(PropertyFormats, SizesAndDurationsReadWell)
{
    // Below 1024 the count is shown as it is; from there on, three significant digits: 1536 / 1024
    // gives 1.50, and 10240 gives 10.0. The LL keeps the shift by 40 in 64 bits.
    const QPair<qint64, const char*> sizes[] = {
        {0, "0 バイト"},       {1023, "1023 バイト"},   {1024, "1.00 KiB"},
        {1536, "1.50 KiB"},    {10 * 1024, "10.0 KiB"}, {5 * 1024 * 1024 + 512 * 1024, "5.50 MiB"},
        {3LL << 40, "3.00 TiB"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(readableSize(bytes), QString::fromUtf8(text)) << bytes;
    // Rounding to milliseconds must come before the split into fields: 59.9996 becomes 60000 ms
    // and carries into the minutes, instead of showing 60 seconds. 3723.25 is 3600 + 2 × 60 +
    // 3.25.
    const QPair<double, const char*> durations[] = {
        {0, "0:00:00.000"}, {1.0, "0:00:01.000"}, {59.9996, "0:01:00.000"}, {3723.25, "1:02:03.250"},
    };
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(readableDuration(seconds), QString::fromUtf8(text)) << seconds;
}

} // namespace
