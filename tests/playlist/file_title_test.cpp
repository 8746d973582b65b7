/*
 * Runs FileTitle over a table of paths and checks that it gives the text behind the last forward
 * slash. The result is empty when the path has no slash, when nothing follows the last one, or
 * when that text reaches 500 characters.
 */
#include "playlist/FileTitle.h"

#include <QString>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

struct TitleCase {
    const char* name;
    QString path;
    QString title;
};

QString repeated(QChar c, int n) { return QString(n, c); }

class FileTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(FileTitleTest, GivesTheTextAfterTheLastSeparator)
{
    EXPECT_EQ(FileTitle(GetParam().path).toString(), GetParam().title) << GetParam().name;
}

// The length limit is tested from both sides: 499 characters come back whole and 500 give nothing.
// The count is of characters, so 499 clapper signs pass although they fill 998 UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileTitleTest,
    ::testing::Values(
        TitleCase{"plain", "/a/b.avi", "b.avi"},
        TitleCase{"trailing separator", "/a/", ""},
        TitleCase{"no separator", "b.avi", ""},
        TitleCase{"empty", "", ""},
        TitleCase{"backslash is a name character", "/a/x\\b.avi", "x\\b.avi"},
        TitleCase{"windows form has no separator here", "C:\\a\\b.avi", ""},
        TitleCase{"doubled separator at the root", "//c.mpg", "c.mpg"},
        TitleCase{"root file", "/c.mpg", "c.mpg"},
        TitleCase{"japanese", QStringLiteral("/動画/映画　その１.mpg"), QStringLiteral("映画　その１.mpg")},
        TitleCase{"499 characters come back whole", "/d/" + repeated('x', 499), repeated('x', 499)},
        TitleCase{"500 characters give the empty title", "/d/" + repeated('x', 500), ""},
        TitleCase{"499 after a separator that is the first character", "/" + repeated('y', 499), repeated('y', 499)},
        // A character outside the BMP is one character, not two code units.
        TitleCase{"surrogate pairs count once",
                  "/d/" + QString::fromUcs4(U"\U0001F3AC").repeated(499),
                  QString::fromUcs4(U"\U0001F3AC").repeated(499)},
        TitleCase{"escaped bytes are characters", QString("/d/") + QChar(0xDC82) + "a.mp3",
                  QString(QChar(0xDC82)) + "a.mp3"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a case's name, so "root file"
        // becomes root_file. Names must still differ after this, or registration fails.
        std::string n = info.param.name;
        // The cast below keeps isalnum defined for bytes above 127, which are negative where char
        // is signed.
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

} // namespace
} // namespace kinoru
