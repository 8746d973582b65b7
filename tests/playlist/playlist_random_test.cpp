// Long random sequences of edits and moves, checked after every step against the
// store's rules, against a plain reference model of the playlist, and line by line
// against the literal rebuild of the list (every line written afresh).
#include "fixtures/PlaylistRig.h"
#include "playlist/PlaylistModel.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace kinoru {
namespace {

// What the playlist should be: entries in order, and the position as a slot number.
struct Reference {
    std::vector<QString> entries;
    qint32 now = 0;

    QString slot(qint32 s) const
    {
        return s >= 1 && s <= qint32(entries.size()) ? entries[size_t(s - 1)] : QString();
    }
    void next()
    {
        if (entries.empty())
            return;
        qint32 t = now + 1;
        if (t > kPlaylistCapacity || slot(t).isEmpty())
            t = 1;
        now = t;
    }
    void prev()
    {
        if (entries.size() < 2 || now == 0)
            return;
        qint32 t = now - 1;
        if (slot(t).isEmpty())
            t = qint32(entries.size());
        now = t;
    }
};

QString randomPath(std::mt19937& rng)
{
    static const QStringList kPaths{
        "", "/m/a.mpg", "/m/a.mpg", QStringLiteral("/動画/映画.avi"), "/m/back\\slash.mp3", "//root.wav",
        "/m/", "noslash.mpg", QString("/m/") + QChar(0xDC90) + ".mp3", "/very/deep/path/to/file name.mov"};
    return kPaths[int(rng() % kPaths.size())];
}

// What a full rebuild writes for the entries: the number, two spaces, the text
// after the last separator; undecodable bytes shown as the replacement character.
QStringList literalRebuild(const std::vector<QString>& entries)
{
    QStringList lines;
    for (size_t i = 0; i < entries.size(); ++i) {
        const qsizetype cut = entries[i].lastIndexOf('/');
        QString title = cut < 0 ? QString() : entries[i].mid(cut + 1);
        for (QChar& c : title)
            if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
                c = QChar::ReplacementCharacter;
        lines << QString::number(i + 1) + "  " + title;
    }
    return lines;
}

QStringList modelLines(const PlaylistModel& model)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row)
        lines << model.index(row).data().toString();
    return lines;
}

class PlaylistRandomTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(PlaylistRandomTest, KeepsTheRulesAndMatchesTheReference)
{
    std::mt19937 rng(GetParam());
    // The real list model in the view's place.
    test::PlaylistRig<PlaylistModel> rig;
    const std::unique_ptr<PlaylistStore>& store = rig.store;
    PlaylistModel& model = rig.list;
    Playlist& playlist = rig.playlist;
    test::RecordingPlayer& player = rig.player;
    Navigation& nav = rig.navigation;
    Reference ref;
    QStringList shown;  // the lines the view was last told

    for (int step = 0; step < 2500; ++step) {
        const unsigned op = rng() % 100;
        player.calls.clear();
        std::string what;
        if (op < 45) {
            const QString p = randomPath(rng);
            what = "add";
            const bool added = playlist.ListAdd(p);
            ASSERT_EQ(added, ref.entries.size() < size_t(kPlaylistCapacity));
            if (added)
                ref.entries.push_back(p);
        } else if (op < 60) {
            what = "remove";
            model.flush();
            const int lines = model.rowCount();
            // Sometimes no line is selected, as after every edit.
            const int row = lines > 0 && rng() % 4 != 0 ? int(rng() % unsigned(lines)) : -1;
            if (row >= 0)
                model.selectionModel()->select(model.index(row), QItemSelectionModel::ClearAndSelect);
            playlist.ListRemove();
            if (row >= 0)
                ref.entries.erase(ref.entries.begin() + row);
        } else if (op < 63) {
            what = "clear";
            playlist.ListClear();
            ref.entries.clear();
        } else if (op < 78) {
            what = "next";
            nav.PlayNext();
            ref.next();
        } else if (op < 90) {
            what = "prev";
            nav.PlayPrev();
            ref.prev();
        } else {
            what = "double-click";
            model.flush();
            const int lines = model.rowCount();
            const int row = lines > 0 && rng() % 5 != 0 ? int(rng() % unsigned(lines)) : -1;
            model.selectionModel()->clearSelection();
            if (row >= 0)
                model.selectionModel()->select(model.index(row), QItemSelectionModel::ClearAndSelect);
            nav.playSelected();
            ref.now = row + 1;
            ASSERT_EQ(player.calls, QStringList({"open:" + ref.slot(row + 1)})) << what;
        }

        SCOPED_TRACE(::testing::Message() << "step " << step << " " << what);
        const qint32 count = store->lngFileCount;
        ASSERT_GE(count, 0);
        ASSERT_LE(count, kPlaylistCapacity);
        ASSERT_EQ(count, qint32(ref.entries.size()));
        ASSERT_TRUE(store->strFiles[0].isEmpty());
        for (qint32 s = 1; s <= count; ++s)
            ASSERT_EQ(store->strFiles[s], ref.entries[size_t(s - 1)]);
        for (qint32 s = count + 1; s <= kPlaylistCapacity; ++s)
            ASSERT_TRUE(store->strFiles[s].isEmpty()) << "slot " << s;
        ASSERT_EQ(store->lngNowIndex, ref.now);
        if ((what == "next" || what == "prev") && !player.calls.isEmpty()) {
            ASSERT_EQ(player.calls, QStringList({"open:" + ref.slot(ref.now), "play"}));
        }
        if (what == "add" || what == "remove" || what == "clear") {
            ASSERT_EQ(model.ListIndex(), -1);
        }
        ASSERT_EQ(model.ListCount(), count);
        // Until the view is told, it goes on showing exactly what it was told last.
        ASSERT_EQ(modelLines(model), shown);
        model.flush();
        shown = literalRebuild(ref.entries);
        ASSERT_EQ(modelLines(model), shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlaylistRandomTest, ::testing::Values(1u, 2u, 3u, 20261220u));

} // namespace
} // namespace kinoru
