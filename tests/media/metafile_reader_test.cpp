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
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {
namespace {

using test::writeBytes;

// Each test writes metafiles into its own temporary directory, reads them through readMetafile()
// and compares the result with paths built by at(), or takes the message from failure(). gtest
// makes a new fixture object for each test, so names such as top.asx and ref.asf can be used again
// without one test seeing another's files.
class MetafileReaderTest : public ::testing::Test {
protected:
    // Missing parent folders are made first, so a name such as "lists/deeper/inner.asx" works in
    // an empty directory. A failed write is recorded but does not end the test; the path comes
    // back either way.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.path() + u'/' + name;  // not filePath(): ":x" would be a Qt resource
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeBytes(path, bytes)) << name.toStdString();
        return path;
    }
    // The path is cleaned as text, without looking at the disk, so it has the form expected of a
    // resolved reference: absolute, with no "." or ".." left in it.
    QString at(const QString& name) const { return QDir::cleanPath(m_dir.path() + u'/' + name); }

    // The outer list holds the entries in playing order, the inner one the alternatives of a
    // single entry. Comparing both at once also catches an alternative that was turned into an
    // entry of its own.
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
        // Only KinoruError is taken as a failure with a message. When the read succeeds, the added
        // failure does not leave the function, so the caller gets an empty string and its own
        // checks on the text fail as well.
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
    // The tags and attributes mix upper and lower case, and "x=1&y=2" has a bare ampersand that
    // strict XML forbids; both must still read. None of the media named here is written to disk,
    // nor is the folder "sub", so references have to resolve from their text alone.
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
    // "%E3%81%82" is three bytes of UTF-8 that become the one letter あ, and "&amp;" becomes "&".
    // The empty HREF adds no alternative, the spaces around spaced.mp3 go, and missing.mp3 stays
    // in front of its network fallback although no such file exists.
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
    // The first entry loses its av: reference and keeps a.mp3. The other two are left with no
    // reference and vanish without failing the read. A file: URL is refused here for its host:
    // "otherhost" is not this machine, while "localhost" in the test above is accepted.
    file(QStringLiteral("mixed.wax"), R"(<asx version="3.0">
  <entry><ref href="av://lavfi:sine"/><ref href="a.mp3"/></entry>
  <entry><ref href="lavfi://sine"/></entry>
  <entry><ref href="file://otherhost/share/x.mp3"/></entry>
</asx>)");
    EXPECT_EQ(read(at("mixed.wax")), QList<QStringList>{{at("a.mp3")}});

    // Here no entry keeps a reference, so there is nothing to play and the read has to fail. The
    // message must name a refused scheme, or the user could not tell this from an empty list.
    file(QStringLiteral("none.asx"), R"(<asx><entry><ref href="edl://a.mp3;b.mp3"/></entry>
                                          <entry><ref href="memory://x"/></entry></asx>)");
    const QString message = failure(at("none.asx"));
    EXPECT_TRUE(message.contains(QStringLiteral("none.asx"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("edl:"))) << message.toStdString();
}

TEST_F(MetafileReaderTest, RepeatAndEntryRefChainExpandInPlace)
{
    // The first REPEAT holds an entry and a reference to another list, so three rounds must repeat
    // the expanded list too, not just the entry written in place. The second REPEAT adds its
    // content once in spite of its COUNT of 5.
    file(QStringLiteral("top.asx"), R"(<ASX>
  <ENTRY><REF HREF="first.mp3"/></ENTRY>
  <REPEAT COUNT="3"><ENTRY><REF HREF="looped.mp3"/></ENTRY><ENTRYREF HREF="lists/middle.asx"/></REPEAT>
  <REPEAT COUNT="5"><ENTRY><REF HREF="later-repeat-plays-once.mp3"/></ENTRY></REPEAT>
  <ENTRY><REF HREF="last.mp3"/></ENTRY>
</ASX>)");
    // Relative to the file that names them, at every level.
    file(QStringLiteral("lists/middle.asx"), R"(<asx><entry><ref href="m.mp3"/></entry><entryref href="deeper/inner.asx"/></asx>)");
    // This file is named from lists/middle.asx as "deeper/inner.asx", so its i.mp3 belongs in
    // lists/deeper. Resolving against top.asx instead would give i.mp3 beside top.asx.
    file(QStringLiteral("lists/deeper/inner.asx"), R"(<asx><entry><ref href="i.mp3"/></entry></asx>)");
    const QStringList looped = {at("looped.mp3")}, middle = {at("lists/m.mp3")}, inner = {at("lists/deeper/i.mp3")};
    // Twelve entries: first.mp3, three rounds of looped, middle and inner making nine, then one
    // each for the later repeat and last.mp3. The rounds follow one another whole; three times
    // looped.mp3 in a row would be wrong.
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
    // Eight files, each with a song and a reference to the next: chain2.asx holds song2.mp3 and
    // names chain3.asx. The chain is longer than the depth followed, so it is the limit that ends
    // the read and not the missing chain8.asx.
    for (int level = 0; level <= 7; ++level) {
        file(QStringLiteral("chain%1.asx").arg(level),
             QStringLiteral(R"(<asx><entry><ref href="song%1.mp3"/></entry><entryref href="chain%2.asx"/></asx>)")
                 .arg(level)
                 .arg(level + 1)
                 .toUtf8());
    }
    QList<QStringList> expected;
    // Level 0 is the file asked for and five references are followed from it, which gives six
    // songs, song0 to song5. Going deeper is no failure: chain6.asx is left out and what was
    // gathered before it is kept.
    for (int level = 0; level <= 5; ++level)
        expected.append(QStringList{at(QStringLiteral("song%1.mp3").arg(level))});
    EXPECT_EQ(read(at("chain0.asx")), expected);
}

TEST_F(MetafileReaderTest, RamAndReferenceFiles)
{
    // A byte-order mark, both kinds of line end, comments, a blank line and spaces around a
    // reference are all passed over. The pnm: line yields no entry, and "--stop--" ends the list,
    // so after-stop.rm must not appear.
    file(QStringLiteral("radio.ram"), "\xEF\xBB\xBF# a comment\r\n\r\nfirst.rm\r\n  rtsp://example.com/live.rm  \n"
                                      "file:///music/x.mp3\n#second comment\npnm://old.example.com/a\n--stop--\nafter-stop.rm\n");
    EXPECT_EQ(read(at("radio.ram")),
              (QList<QStringList>{{at("first.rm")}, {"rtsp://example.com/live.rm"}, {"/music/x.mp3"}}));

    // The references are numbered out of order and one key is in lower case. They come out sorted
    // by number, as alternatives of a single entry rather than three entries, and BaseURL adds
    // nothing.
    const QByteArray reference = "[Reference]\r\nRef2=http://b.example.com/v.asf?MSWMExt=.asf\r\n"
                                 "Ref1=http://a.example.com/v.asf\r\nref3=local.asf\r\nBaseURL=ignored\r\n";
    const QStringList alternatives = {"http://a.example.com/v.asf", "http://b.example.com/v.asf?MSWMExt=.asf", at("local.asf")};
    // The same text is read under both names: the .asx must not be taken for XML because of its
    // suffix. The .asf copy also begins with a byte-order mark and a blank line, which must not
    // hide the [Reference] heading.
    file(QStringLiteral("ref.asx"), reference);
    file(QStringLiteral("ref.asf"), "\xEF\xBB\xBF\r\n" + reference);
    EXPECT_EQ(read(at("ref.asx")), QList<QStringList>{alternatives});
    EXPECT_EQ(read(at("ref.asf")), QList<QStringList>{alternatives});
}

TEST_F(MetafileReaderTest, IsMetafileByNameOrReferenceContent)
{
    // For .asf the suffix does not settle it, since both media and reference files carry it: this
    // one is told by its [Reference] heading, and media.asf below by the lack of one.
    file(QStringLiteral("ref.asf"), "[Reference]\nRef1=http://a/b\n");
    file(QStringLiteral("media.asf"), "\x30\x26\xB2\x75\x8E\x66\xCF\x11 real ASF header");
    file(QStringLiteral("UPPER.ASX"), "<asx/>");
    // a.wax and a.ram are never written, so their suffix alone must decide. missing.asf needs a
    // look at its content, and its absence has to give false instead of an exception. "asx" has no
    // dot and so no suffix.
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
    // The paths in this test are put together as bytes. A detour through an ordinary QString
    // decoding could replace the bytes that are not UTF-8, and the comparison at the end would no
    // longer prove anything.
    const QByteArray folder = QFile::encodeName(m_dir.path());
    const QByteArray name = "\x83\x65\x83\x58\x83\x67.mp3";  // Shift_JIS
    const QByteArray ram = folder + "/list\xE9.ram";
    // The POSIX call takes the name byte for byte, while QFile would want it as a QString first;
    // the file() helper cannot write this one.
    const int fd = ::open(ram.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray line = name + "\n";
    ASSERT_EQ(::write(fd, line.constData(), size_t(line.size())), line.size());
    ::close(fd);
    const QList<MetafileEntry> entries = readMetafile(fromNativePath(ram));
    ASSERT_EQ(entries.size(), 1);
    // Both the list's own name and the line inside it are invalid as UTF-8. The path must survive
    // the way into a QString and back with each byte unchanged, or the player would look for a
    // file that does not exist.
    EXPECT_EQ(toNativePath(entries[0].alternatives[0]), folder + "/" + name);
    ::unlink(ram.constData());  // QTemporaryDir cannot name it
}

// Hostile and broken inputs: each ends in a message naming the file, quickly.
TEST_F(MetafileReaderTest, HostileInputsEndInAMessage)
{
    // external.asx below names this file as an external entity. Its text is a marker: were the
    // entity loaded, the text could turn up in the message about the unusable reference.
    const QString secret = file(QStringLiteral("secret.txt"), "TOP-SECRET-CONTENT");
    // Each entity is ten of the one before, so a11 would expand to 10^11 times "lol", 3 x 10^11
    // characters from a file of about a kilobyte. The refusal has to come before expansion, which
    // is why the message is about the DTD.
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE asx [\n<!ENTITY a0 \"lol\">\n";
    for (int i = 1; i < 12; ++i)
        bomb += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n").arg(i).arg(i - 1).toUtf8();
    bomb += "]>\n<asx><entry><ref href=\"&a11;.mp3\"/></entry></asx>";
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE asx [<!ENTITY x SYSTEM \"file://" +
                                QFile::encodeName(secret) + "\">]>\n<asx><entry><ref href=\"&x;\"/></entry></asx>";
    QByteArray huge = "<asx><entry><ref href=\"a.mp3\"/></entry>";
    huge += QByteArray(10 * 1024 * 1024, ' ') + "</asx>";
    // Well-formed XML with a playable reference at the bottom, so that only the depth of the
    // nesting can be the reason for refusing it.
    QByteArray deep = "<asx>";
    for (int i = 0; i < 50; ++i)
        deep += "<entry>";
    deep += "<ref href=\"a.mp3\"/>";
    for (int i = 0; i < 50; ++i)
        deep += "</entry>";
    deep += "</asx>";
    // The bytes come from a formula, so a failure repeats on the next run. The factor is odd, so
    // 256 steps in a row give 256 different bytes, zero among them. The same bytes serve as an
    // .asx and a .ram, which refuse them with different messages.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) & 0xFF);
    QByteArray manyLines;
    for (int i = 0; i < 100000; ++i)
        manyLines += QByteArray::number(i) + "\n";
    // The count still fits a signed 32-bit integer. Expanding it would take two thousand million
    // entries, so the limit of 10000 must stop the loop and not a check after it.
    QByteArray manyRepeats = R"(<asx><repeat count="2000000000"><entry><ref href="a.mp3"/></entry></repeat></asx>)";
    // The attribute names differ because XML forbids the same one twice in a tag. The 95000
    // attributes take 938890 bytes, which keeps the file under the 1 MB limit, so it is their
    // number that gets it refused.
    QByteArray manyAttributes = "<asx><entry><ref href=\"a.mp3\"";
    for (int i = 0; i < 95000; ++i)
        manyAttributes += " a" + QByteArray::number(i) + "=\"\"";
    manyAttributes += "/></entry></asx>";
    // At four bytes each these elements take 840000 bytes, again under the size limit. They hold
    // no entries, so a limit on entries alone would not notice them.
    QByteArray manyElements = "<asx>";
    for (int i = 0; i < 210000; ++i)
        manyElements += "<x/>";
    manyElements += "<entry><ref href=\"a.mp3\"/></entry></asx>";
    // Each of these is under the 1 MB of one file; five together are over the tree's 4 MB.
    const QByteArray bulky = "<asx><entry><ref href=\"a.mp3\"/></entry>" + QByteArray(1000 * 1000, ' ') + "</asx>";
    // Five files of 1000045 bytes come to 5000225, so the sum has to be kept across the whole tree
    // and not begun anew for each file.
    QByteArray bulkyTree = "<asx>";
    for (int i = 0; i < 5; ++i)
        bulkyTree += "<entryref href=\"bulky" + QByteArray::number(i) + ".asx\"/>";
    bulkyTree += "</asx>";
    for (int i = 0; i < 5; ++i)
        file(QStringLiteral("bulky%1.asx").arg(i), bulky);
    // UTF-16 without a byte-order mark or an XML declaration: its byte order cannot be told.
    const QString undeclared = QStringLiteral("<asx><entry><ref href=\"a.mp3\"/></entry></asx>");
    // The length is given in bytes, two for each UTF-16 unit. It cannot be left to a search for
    // the terminator: these ASCII letters each have a zero byte, and the copy would end within the
    // first two bytes.
    const QByteArray utf16NoMark(reinterpret_cast<const char*>(undeclared.utf16()), undeclared.size() * 2);

    // The cases with %00 matter because system calls end a name at a NUL: "/etc/passwd%00.mp3"
    // decoded and passed on would open /etc/passwd. emptyrepeat.asx has a huge count and no
    // content, so no entry limit is ever reached and the empty rounds themselves must not take
    // long.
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
        {"emptyrepeat.asx", R"(<asx><repeat count="2000000000"></repeat></asx>)", "項目がありません"},
        {"attributes.asx", manyAttributes, "属性が多すぎる"},
        {"elements.asx", manyElements, "要素と属性が多すぎます"},
        {"bulkytree.asx", bulkyTree, "合わせて 4 MB"},
        {"nulref.asx", R"(<asx><entry><ref href="file:///etc/passwd%00.mp3"/></entry></asx>)", "NUL"},
        {"nulchain.asx", R"(<asx><entryref href="file:///tmp/chain7.asx%00.junk"/></asx>)", "NUL"},
        {"nulhttp.asx", R"(<asx><entry><ref href="http://h/a%00.mp3"/></entry></asx>)", "NUL"},
        {"utf16.asx", utf16NoMark, "UTF-16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = failure(file(QString::fromLatin1(c.name), c.bytes));
        // The file asked for is named even when the trouble lies in one it refers to: dangling.asx
        // must appear in its message together with no-such.asx.
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.name))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.saying))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("TOP-SECRET"))) << message.toStdString();
    }
}

// A reference that failed counts once, however often it is named: a REPEAT of
// a megabyte of broken XML reads it once, not once per repetition.
TEST_F(MetafileReaderTest, FailedReferenceIsReadOnceForTheWholeTree)
{
    // The unfinished tag stands at the very end, so the parser goes through the whole megabyte
    // before it fails. That makes each needless second read cost as much as it can.
    const QByteArray broken = "<asx><entry><ref href=\"a.mp3\"/></entry>" + QByteArray(1000 * 1000, ' ') + "<broken";
    file(QStringLiteral("big_bad.asx"), broken);
    // The broken file is named 9990 times within the repeat and once more after it, so the failure
    // has to be remembered beyond the REPEAT. b.mp3 keeps the read as a whole from failing.
    const QByteArray top = R"(<asx><repeat count="9990"><entryref href="big_bad.asx"/></repeat>)"
                           R"(<entry><ref href="b.mp3"/></entry><entryref href="big_bad.asx"/></asx>)";
    file(QStringLiteral("top.asx"), top);
    // The reader object is used directly because its budget is looked at after the read.
    MetafileReader reader;
    EXPECT_EQ(reader.read(at("top.asx")).size(), 1);
    ASSERT_TRUE(reader.lastBudget());
    // An exact sum: each file's bytes are counted once. A second read of big_bad.asx would add
    // another megabyte.
    EXPECT_EQ(reader.lastBudget()->bytesSpent(), broken.size() + top.size());
    EXPECT_LT(reader.lastBudget()->itemsSpent(), 2 * 10100);  // counted by the parser and the reader

    // With nothing else to play the read does fail, and the message must carry the nested file's
    // own error instead of just saying that the list is empty.
    file(QStringLiteral("only_bad.asx"), R"(<asx><repeat count="10000"><entryref href="big_bad.asx"/></repeat></asx>)");
    const QString message = failure(at("only_bad.asx"));
    EXPECT_TRUE(message.contains(QStringLiteral("big_bad.asx"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("XML"))) << message.toStdString();
}

// References that look like something else resolve to exactly the file written.
TEST_F(MetafileReaderTest, ReferencesResolveToExactlyTheNameWritten)
{
    // This makes a real folder named ":" in the temporary directory. A path beginning with ":/"
    // means a built-in resource to Qt, so the reference in colon.asx must be made absolute before
    // it is opened.
    file(QStringLiteral(":/inner.asx"), R"(<asx><entry><ref href="in.mp3"/></entry></asx>)");
    const QString utf16Text = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-16"?><asx><entry><ref href="a&b.mp3"/></entry></asx>)");
    QByteArray utf16le, utf16be;
    for (const QChar c : utf16Text) {
        // The two byte orders are written by hand, independent of the machine's own: "a" (0x0061)
        // becomes 61 00 in one and 00 61 in the other. No byte-order mark is added, but the text
        // has an XML declaration, which utf16.asx in the hostile cases lacks.
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        utf16le += low, utf16le += high;
        utf16be += high, utf16be += low;
    }
    // In nulfallback.asx the reference with a NUL is dropped and ok.mp3 plays; the same kind of
    // reference is an error only where no alternative remains. In colonurl.asx "%3A" is decoded
    // after the scheme is split off, so the colon becomes part of the name.
    const struct {
        const char* name;
        QByteArray bytes;
        QList<QStringList> entries;
    } cases[] = {
        {"colon.ram", ":x.mp3\n", {{at(":x.mp3")}}},
        {"colon.asx", R"(<asx><entryref href=":/inner.asx"/><entry><ref href=":y.mp3"/></entry></asx>)",
         {{at(":/in.mp3")}, {at(":y.mp3")}}},
        {"colonurl.asx", R"(<asx><entry><ref href="file:%3Az.mp3"/></entry></asx>)", {{at(":z.mp3")}}},
        // In a plain path "%00" is three characters of the name, not an escape.
        {"percent.ram", "a%00.mp3\n", {{at("a%00.mp3")}}},
        {"utf16le.asx", utf16le, {{at("a&b.mp3")}}},
        {"utf16be.asx", utf16be, {{at("a&b.mp3")}}},
        {"nulfallback.asx", R"(<asx><entry><ref href="file:///x%00.mp3"/><ref href="ok.mp3"/></entry></asx>)", {{at("ok.mp3")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(file(QString::fromLatin1(c.name), c.bytes)), c.entries);
    }
}

TEST_F(MetafileReaderTest, CancelledReadStopsWithItsOwnException)
{
    file(QStringLiteral("list.asx"), R"(<asx><entry><ref href="a.mp3"/></entry></asx>)");
    // Set before the read begins, so even a list this small must look at the flag at least once.
    std::atomic<bool> cancelled{true};
    EXPECT_THROW(readMetafile(at("list.asx"), &cancelled), MetafileReadCancelled);

    // Cancelled from another thread while a big tree is read on this one: the
    // first file is read, the flag is set, then the read stops at its next check.
    QByteArray many = "<asx>";
    for (int i = 0; i < 5000; ++i)
        many += "<entry><ref href=\"" + QByteArray::number(i) + ".mp3\"/></entry>";
    many += "</asx>";
    file(QStringLiteral("second.asx"), many);
    file(QStringLiteral("first.asx"), R"(<asx><entry><ref href="f.mp3"/></entry><entryref href="second.asx"/></asx>)");
    cancelled = false;
    // The flag may be seen before, during or after the work, so the thread accepts a normal return
    // as well as the cancellation. The exception has to be caught inside it: one that leaves a
    // thread's function ends the program.
    std::thread worker([&] {
        try {
            readMetafile(at("first.asx"), &cancelled);
        } catch (const MetafileReadCancelled&) {
        }
    });
    cancelled = true;
    // The join must come before the flag is cleared, or the worker could miss the cancellation,
    // and before the test returns, since the worker uses its locals by reference.
    worker.join();
    cancelled = false;
    // One entry from first.asx and 5000 from second.asx. A flag that is passed but stays false
    // must not shorten the result.
    EXPECT_EQ(readMetafile(at("first.asx"), &cancelled).size(), 5001) << "the same read, not cancelled";
}

TEST_F(MetafileReaderTest, FileThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. A reader that opened it in the plain way would hang this test instead of failing
    // it.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.asx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(failure(fifo).contains(QStringLiteral("通常のファイル")));
    EXPECT_TRUE(failure(m_dir.path() + QStringLiteral("/missing.asx")).contains(QStringLiteral("missing.asx")));
}

} // namespace
} // namespace kinoru
