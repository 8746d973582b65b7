// Pattern lists as the file list and the open-file dialog match them.
#include "import/MediaPatterns.h"
#include "platform/FileNamePattern.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kinoru {
namespace {

// Runs matchesPatternList over rows of a file name, a semicolon-separated pattern list and the
// expected answer. One set of rows tries names against the whole media list, the other tries
// wildcard, case and empty-pattern rules on short lists. The last test compares the media list
// written out here with kMediaPatternList, so the media rows hold for the program's own constant
// too.
struct PatternCase {
    const char16_t* name;
    const char16_t* patterns;
    bool matches;
};

class PatternListTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternListTest, Matches)
{
    const PatternCase& c = GetParam();
    EXPECT_EQ(matchesPatternList(QStringView(c.name), QStringView(c.patterns)), c.matches)
        << QString::fromUtf16(c.name).toStdString() << " against " << QString::fromUtf16(c.patterns).toStdString();
}

// The two literals join into one string. Its 20 semicolons give 21 patterns; the comma before
// *.mpa separates nothing.
const char16_t* const kMedia = u"*.mpg;*.rm;*.avi;*.asf;*.wax;*.asx;*.mpeg;*.m1v,*.mpa;*.mpe;*.qt;*.aif;*.aifc;"
                               u"*.aiff;*.mov;*.au;*.snd;*.mp3;*.mp2;*.wma;*.mid;*.rmi";

// In x.m1v,y.mpa the first star takes x, the comma matches itself and the second star takes y.
// Plain x.m1v has no comma, so that pattern fails.
INSTANTIATE_TEST_SUITE_P(MediaList, PatternListTest, ::testing::Values(
    PatternCase{u"a.mpg", kMedia, true},
    PatternCase{u"A.MPG", kMedia, true},
    PatternCase{u"clip.Mpeg", kMedia, true},
    PatternCase{u"song.MP3", kMedia, true},
    PatternCase{u"x.rmi", kMedia, true},
    PatternCase{u"x.aifc", kMedia, true},
    PatternCase{u"x.m1v", kMedia, false},   // "*.m1v,*.mpa" is one pattern
    PatternCase{u"x.M1V", kMedia, false},
    PatternCase{u"x.mpa", kMedia, false},
    PatternCase{u"x.m1v,y.mpa", kMedia, true},
    PatternCase{u"X.M1V,Y.MPA", kMedia, true},
    PatternCase{u"x.ram", kMedia, false},   // not in the list
    PatternCase{u"x.rm", kMedia, true},
    PatternCase{u"x.mpg.txt", kMedia, false},
    PatternCase{u"mpg", kMedia, false},
    PatternCase{u"x.mp", kMedia, false},
    PatternCase{u"動画.MPG", kMedia, true},
    PatternCase{u"x.ｍｐｇ", kMedia, false}));  // full-width letters are other characters

// The clef is two UTF-16 units: a '?' that took one unit would leave the other before the dot. In
// abcabd, ab matches first but d meets c, so the star has to grow to abc.
INSTANTIATE_TEST_SUITE_P(Wildcards, PatternListTest, ::testing::Values(
    PatternCase{u"ab.mp3", u"a?.mp3", true},
    PatternCase{u"a.mp3", u"a?.mp3", false},
    PatternCase{u"a𝄞.mp3", u"a?.mp3", true},     // '?' takes a whole character
    PatternCase{u"ÄRGER.MPG", u"ärger.mpg", true},
    PatternCase{u"aXbXc", u"*X*X*", true},
    PatternCase{u"abcabd", u"*abd", true},        // '*' gives back what it took
    PatternCase{u"README", u"*.*", true},         // every file, names without a dot too
    PatternCase{u"a[1].mpg", u"a[1].mpg", true},  // brackets are plain characters
    PatternCase{u"a1.mpg", u"a[1].mpg", false},
    PatternCase{u"a.mpg", u"", false},
    PatternCase{u"a.mpg", u";;*.mpg;", true},
    PatternCase{u"a.avi", u"*.mpg;;*.avi", true}));

TEST(MediaPatternList, HasTwentyOnePatternsInItsHundredAndThirtyOneCharacters)
{
    EXPECT_EQ(kMediaPatternList.size(), 131);
    EXPECT_EQ(kMediaPatternList.split(u';').size(), 21);
    EXPECT_EQ(kMediaPatternList, QString::fromUtf16(kMedia));
}

} // namespace
} // namespace kinoru
