// Media metafiles read into the entries the player plays in turn: ASX/WAX with
// every kind of reference, .ram, ASF reference files; and the hostile inputs,
// each refused with a message and nothing hung.
#include "common/KinoruError.h"
#include "fixtures/MidiFixture.h"
#include "fixtures/NativeFiles.h"
#include "media/MetafileReader.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {
namespace {

using test::writeBytes;

class MetafileReaderTest : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeBytes(path, bytes)) << name.toStdString();
        return path;
    }
    QString at(const QString& name) const { return QDir::cleanPath(m_dir.filePath(name)); }

    QList<QStringList> read(const QString& path)
    {
        QList<QStringList> out;
        for (const MetafileEntry& e : readMetafile(path))
            out.append(e.alternatives);
        return out;
    }

    // The message of the failure reading `path`, or a test failure when it reads.
    QString failure(const QString& path)
    {
        try {
            readMetafile(path);
            ADD_FAILURE() << "read without failure: " << path.toStdString();
        } catch (const KinoruError& e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir m_dir;
};

TEST_F(MetafileReaderTest, AsxReferencesOfEveryKindResolve)
{
    file(QStringLiteral("list.asx"), R"(<?xml version="1.0"?>
<Asx Version="3.0">
  <Title>Kinoru</Title>
  <entry><ref HREF="song one.mp3"/></entry>
  <ENTRY><REF href="sub/../two.wav"/></ENTRY>
  <ENTRY><REF HREF="/music/absolute.mpg"/></ENTRY>
  <ENTRY><REF HREF="file:///music/with%20space%E3%81%82.mp3"/></ENTRY>
  <ENTRY><REF HREF="file://localhost/music/local.mp3"/></ENTRY>
  <ENTRY><REF HREF="FILE:/music/short.mp3"/></ENTRY>
  <ENTRY><REF HREF="missing.mp3"/><REF HREF="http://example.com/a.asf?x=1&y=2"/></ENTRY>
  <ENTRY><REF HREF="mms://example.com/b"/><REF HREF="rtsp://example.com/c"/>
         <REF HREF="https://example.com/d&amp;e"/><REF HREF="mmsh://h/e"/><REF HREF="mmst://h/f"/></ENTRY>
  <ENTRY><REF HREF="  spaced.mp3  "/><REF HREF=""/></ENTRY>
</Asx>)");
    const QList<QStringList> expected = {
        {at("song one.mp3")},
        {at("two.wav")},
        {"/music/absolute.mpg"},
        {QStringLiteral("/music/with spaceあ.mp3")},
        {"/music/local.mp3"},
        {"/music/short.mp3"},
        {at("missing.mp3"), "http://example.com/a.asf?x=1&y=2"},
        {"mms://example.com/b", "rtsp://example.com/c", "https://example.com/d&e", "mmsh://h/e", "mmst://h/f"},
        {at("spaced.mp3")},
    };
    EXPECT_EQ(read(at("list.asx")), expected);
}

TEST_F(MetafileReaderTest, RefusedSchemesAreLeftOutAndNamedWhenNothingRemains)
{
    file(QStringLiteral("mixed.wax"), R"(<asx version="3.0">
  <entry><ref href="av://lavfi:sine"/><ref href="a.mp3"/></entry>
  <entry><ref href="lavfi://sine"/></entry>
  <entry><ref href="file://otherhost/share/x.mp3"/></entry>
</asx>)");
    EXPECT_EQ(read(at("mixed.wax")), QList<QStringList>{{at("a.mp3")}});

    file(QStringLiteral("none.asx"), R"(<asx><entry><ref href="edl://a.mp3;b.mp3"/></entry>
                                          <entry><ref href="memory://x"/></entry></asx>)");
    const QString message = failure(at("none.asx"));
    EXPECT_TRUE(message.contains(QStringLiteral("none.asx"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("edl:"))) << message.toStdString();
}

TEST_F(MetafileReaderTest, RepeatAndEntryRefChainExpandInPlace)
{
    file(QStringLiteral("top.asx"), R"(<ASX>
  <ENTRY><REF HREF="first.mp3"/></ENTRY>
  <REPEAT COUNT="3"><ENTRY><REF HREF="looped.mp3"/></ENTRY><ENTRYREF HREF="lists/middle.asx"/></REPEAT>
  <REPEAT COUNT="5"><ENTRY><REF HREF="later-repeat-plays-once.mp3"/></ENTRY></REPEAT>
  <ENTRY><REF HREF="last.mp3"/></ENTRY>
</ASX>)");
    // Relative to the file that names them, at every level.
    file(QStringLiteral("lists/middle.asx"), R"(<asx><entry><ref href="m.mp3"/></entry><entryref href="deeper/inner.asx"/></asx>)");
    file(QStringLiteral("lists/deeper/inner.asx"), R"(<asx><entry><ref href="i.mp3"/></entry></asx>)");
    const QStringList looped = {at("looped.mp3")}, middle = {at("lists/m.mp3")}, inner = {at("lists/deeper/i.mp3")};
    const QList<QStringList> expected = {{at("first.mp3")},
                                         looped, middle, inner, looped, middle, inner, looped, middle, inner,
                                         {at("later-repeat-plays-once.mp3")},
                                         {at("last.mp3")}};
    EXPECT_EQ(read(at("top.asx")), expected);

    // COUNT 0 and no COUNT both play the content once.
    file(QStringLiteral("zero.asx"), R"(<asx><repeat count="0"><entry><ref href="z.mp3"/></entry></repeat></asx>)");
    file(QStringLiteral("endless.asx"), R"(<asx><repeat><entry><ref href="e.mp3"/></entry></repeat></asx>)");
    EXPECT_EQ(read(at("zero.asx")), QList<QStringList>{{at("z.mp3")}});
    EXPECT_EQ(read(at("endless.asx")), QList<QStringList>{{at("e.mp3")}});
}

TEST_F(MetafileReaderTest, EntryRefChainStopsFiveLevelsDown)
{
    for (int level = 0; level <= 7; ++level) {
        file(QStringLiteral("chain%1.asx").arg(level),
             QStringLiteral(R"(<asx><entry><ref href="song%1.mp3"/></entry><entryref href="chain%2.asx"/></asx>)")
                 .arg(level)
                 .arg(level + 1)
                 .toUtf8());
    }
    QList<QStringList> expected;
    for (int level = 0; level <= 5; ++level)
        expected.append(QStringList{at(QStringLiteral("song%1.mp3").arg(level))});
    EXPECT_EQ(read(at("chain0.asx")), expected);
}

TEST_F(MetafileReaderTest, RamAndReferenceFiles)
{
    file(QStringLiteral("radio.ram"), "\xEF\xBB\xBF# a comment\r\n\r\nfirst.rm\r\n  rtsp://example.com/live.rm  \n"
                                      "file:///music/x.mp3\n#second comment\npnm://old.example.com/a\n--stop--\nafter-stop.rm\n");
    EXPECT_EQ(read(at("radio.ram")),
              (QList<QStringList>{{at("first.rm")}, {"rtsp://example.com/live.rm"}, {"/music/x.mp3"}}));

    const QByteArray reference = "[Reference]\r\nRef2=http://b.example.com/v.asf?MSWMExt=.asf\r\n"
                                 "Ref1=http://a.example.com/v.asf\r\nref3=local.asf\r\nBaseURL=ignored\r\n";
    const QStringList alternatives = {"http://a.example.com/v.asf", "http://b.example.com/v.asf?MSWMExt=.asf", at("local.asf")};
    file(QStringLiteral("ref.asx"), reference);
    file(QStringLiteral("ref.asf"), "\xEF\xBB\xBF\r\n" + reference);
    EXPECT_EQ(read(at("ref.asx")), QList<QStringList>{alternatives});
    EXPECT_EQ(read(at("ref.asf")), QList<QStringList>{alternatives});
}

TEST_F(MetafileReaderTest, IsMetafileByNameOrReferenceContent)
{
    file(QStringLiteral("ref.asf"), "[Reference]\nRef1=http://a/b\n");
    file(QStringLiteral("media.asf"), "\x30\x26\xB2\x75\x8E\x66\xCF\x11 real ASF header");
    file(QStringLiteral("UPPER.ASX"), "<asx/>");
    const struct {
        const char* name;
        bool metafile;
    } cases[] = {
        {"UPPER.ASX", true}, {"a.wax", true}, {"a.ram", true}, {"ref.asf", true},
        {"media.asf", false}, {"missing.asf", false}, {"a.mp3", false}, {"a.rm", false}, {"asx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isMetafile(m_dir.filePath(QString::fromLatin1(c.name))), c.metafile);
    }
}

TEST_F(MetafileReaderTest, NameThatIsNotUtf8ResolvesToItsExactBytes)
{
    const QByteArray folder = QFile::encodeName(m_dir.path());
    const QByteArray name = "\x83\x65\x83\x58\x83\x67.mp3";  // Shift_JIS
    const QByteArray ram = folder + "/list\xE9.ram";
    const int fd = ::open(ram.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray line = name + "\n";
    ASSERT_EQ(::write(fd, line.constData(), size_t(line.size())), line.size());
    ::close(fd);
    const QList<MetafileEntry> entries = readMetafile(fromNativePath(ram));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(toNativePath(entries[0].alternatives[0]), folder + "/" + name);
    ::unlink(ram.constData());  // QTemporaryDir cannot name it
}

// Hostile and broken inputs: each ends in a message naming the file, quickly.
TEST_F(MetafileReaderTest, HostileInputsEndInAMessage)
{
    const QString secret = file(QStringLiteral("secret.txt"), "TOP-SECRET-CONTENT");
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE asx [\n<!ENTITY a0 \"lol\">\n";
    for (int i = 1; i < 12; ++i)
        bomb += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n").arg(i).arg(i - 1).toUtf8();
    bomb += "]>\n<asx><entry><ref href=\"&a11;.mp3\"/></entry></asx>";
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE asx [<!ENTITY x SYSTEM \"file://" +
                                QFile::encodeName(secret) + "\">]>\n<asx><entry><ref href=\"&x;\"/></entry></asx>";
    QByteArray huge = "<asx><entry><ref href=\"a.mp3\"/></entry>";
    huge += QByteArray(10 * 1024 * 1024, ' ') + "</asx>";
    QByteArray deep = "<asx>";
    for (int i = 0; i < 50; ++i)
        deep += "<entry>";
    deep += "<ref href=\"a.mp3\"/>";
    for (int i = 0; i < 50; ++i)
        deep += "</entry>";
    deep += "</asx>";
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) & 0xFF);
    QByteArray manyLines;
    for (int i = 0; i < 100000; ++i)
        manyLines += QByteArray::number(i) + "\n";
    QByteArray manyRepeats = R"(<asx><repeat count="2000000000"><entry><ref href="a.mp3"/></entry></repeat></asx>)";

    const struct {
        const char* name;
        QByteArray bytes;
        const char* saying;  // part of the message
    } cases[] = {
        {"bomb.asx", bomb, "DTD"},
        {"external.asx", external, "DTD"},
        {"huge.asx", huge, "1 MB"},
        {"deep.asx", deep, "入れ子"},
        {"self.asx", R"(<asx><entryref href="self.asx"/></asx>)", "自分自身"},
        {"garbage.asx", garbage, "XML"},
        {"garbage.ram", garbage, "テキスト"},
        {"lines.ram", manyLines, "10000"},
        {"repeats.asx", manyRepeats, "10000"},
        {"empty.asx", "", "XML"},
        {"noroot.asx", "<playlist><entry><ref href='a.mp3'/></entry></playlist>", "ASX"},
        {"truncated.asx", "<asx><entry><ref href=\"a.mp3\"/>", "XML"},
        {"empty.ram", "# only a comment\n\n--stop--\nlater.mp3\n", "項目"},
        {"noref.asx", "[Reference]\nBaseURL=x\n", "Ref"},
        {"remote.asx", R"(<asx><entryref href="http://example.com/list.asx"/></asx>)", "ネットワーク"},
        {"dangling.asx", R"(<asx><entryref href="no-such.asx"/></asx>)", "no-such.asx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = failure(file(QString::fromLatin1(c.name), c.bytes));
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.name))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.saying))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("TOP-SECRET"))) << message.toStdString();
    }
}

TEST_F(MetafileReaderTest, FileThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.asx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(failure(fifo).contains(QStringLiteral("通常のファイル")));
    EXPECT_TRUE(failure(m_dir.path() + QStringLiteral("/missing.asx")).contains(QStringLiteral("missing.asx")));
}

} // namespace
} // namespace kinoru
