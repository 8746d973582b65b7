// The local paths of a dropped text/uri-list: what a file manager sends, and
// what a hostile or careless sender could; then a bounded fuzz run.
#include "platform/UriList.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

// Feeds text/uri-list bytes to localPathsOfUriList and checks the two things it returns: the local
// paths, in order, and the number of entries that are not local. Table rows fix the exact result
// for known lists. A loop over random lists then checks rules that must hold for whatever comes
// in.
struct UriListCase {
    const char* what;
    QByteArray list;
    QList<QByteArray> paths;
    qint32 notLocal;
};

// GoogleTest finds this by argument type and prints the row's name where it would otherwise dump
// the struct's bytes.
void PrintTo(const UriListCase& c, std::ostream* out)
{
    *out << c.what;
}

class UriListTest : public ::testing::TestWithParam<UriListCase> {};

TEST_P(UriListTest, GivesTheExactLocalPaths)
{
    const UriListCase& c = GetParam();
    const UriListPaths got = localPathsOfUriList(c.list);
    EXPECT_EQ(got.paths, c.paths) << c.what;
    EXPECT_EQ(got.notLocal, c.notLocal) << c.what;
}

// Escapes are decoded to bytes, not characters, so %E9 alone stays one byte. A percent sign
// without two hex digits is kept as it stands. Comments and blank lines count neither as paths nor
// as entries that are not local.
INSTANTIATE_TEST_SUITE_P(
    Lists, UriListTest,
    ::testing::Values(
        UriListCase{"two files, CR LF", "file:///a/b.mpg\r\nfile:///c%20d.avi\r\n", {"/a/b.mpg", "/c d.avi"}, 0},
        UriListCase{"LF alone, no final line end", "file:///a\nfile:///b", {"/a", "/b"}, 0},
        UriListCase{"comments and blank lines", "# from a file manager\r\n\r\nfile:///x\r\n", {"/x"}, 0},
        UriListCase{"UTF-8 escapes", "file:///%E6%98%A0%E5%83%8F.mpg", {"/\xe6\x98\xa0\xe5\x83\x8f.mpg"}, 0},
        UriListCase{"a byte that is not UTF-8 stays that byte", "file:///caf%E9.avi", {"/caf\xe9.avi"}, 0},
        UriListCase{"localhost and an upper-case scheme", "FILE://LocalHost/x\r\nfile:/y", {"/x", "/y"}, 0},
        UriListCase{"another host", "file://server/share/x.mpg", {}, 1},
        UriListCase{"other schemes", "https://example.org/a.mpg\r\nsmb://nas/x.mpg\r\nmailto:a@b", {}, 3},
        UriListCase{"an escaped NUL", "file:///a%00.mpg", {}, 1},
        UriListCase{"a relative path", "file:a.mpg", {}, 1},
        UriListCase{"a query or fragment", "file:///a.mpg?x=1\r\nfile:///b#c", {}, 2},
        UriListCase{"a host with no path", "file://", {}, 1},
        UriListCase{"a percent sign without its two hex digits", "file:///a%zz%4", {"/a%zz%4"}, 0},
        UriListCase{"an escape at the very end", "file:///a%41", {"/aA"}, 0},
        UriListCase{"empty", "", {}, 0}));

// Random bytes never crash it, and every path it gives is absolute and free of NUL.
TEST(UriListFuzz, RandomListsGiveOnlyAbsolutePaths)
{
    // The fixed seed gives the same lists on each run, so a failure can be repeated.
    QRandomGenerator random(20261220);
    const QByteArray pieces[] = {"file://", "/", "%", "%E9", "%00", "\r\n", "\n", "#", "?", "localhost", "a", "\xff"};
    for (int round = 0; round < 2000; ++round) {
        QByteArray list;
        // From 0 to 39 parts, so empty lists occur too.
        const int parts = int(random.bounded(40));
        for (int i = 0; i < parts; ++i) {
            if (random.bounded(3) == 0)
                list.append(char(random.bounded(256)));
            else
                list.append(pieces[random.bounded(int(std::size(pieces)))]);
        }
        const UriListPaths got = localPathsOfUriList(list);
        for (const QByteArray& path : got.paths) {
            ASSERT_TRUE(path.startsWith('/')) << list.toHex().constData();
            ASSERT_FALSE(path.contains('\0')) << list.toHex().constData();
        }
        // A line gives at most one path or one refusal, and n line feeds make at most n + 1 lines.
        ASSERT_LE(got.paths.size() + got.notLocal, list.count('\n') + 1);
    }
}

} // namespace
} // namespace kinoru
