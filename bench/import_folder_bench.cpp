// A folder import of 10000 matching files into an empty playlist with the real
// list model and the window's kind of list view: listing the folder, 10000 ListAdd
// calls, and the one hand-over to the view, until it has drawn the last line. The
// folder picker is a recording shell that chooses the folder at once; everything
// else is real. Beside it, the listing alone: the floor of the import.
#include "BenchmarkMain.h"

#include "fixtures/NativeFiles.h"
#include "fixtures/RecordingShellFolders.h"
#include "import/MediaImporter.h"
#include "import/MediaPatterns.h"
#include "platform/FileListBox.h"
#include "platform/NativePath.h"
#include "platform/OpenFileDialog.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QApplication>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/stat.h>

namespace {

using namespace kinoru;

class NoDialog : public OpenFileDialog {
public:
    void setFilter(const QString&) override {}
    QString filter() const override { return {}; }
    void showOpen() override {}
    QString fileName() const override { return {}; }
};

// 10000 empty media files in a folder named as a user's might be.
class MediaFolder {
public:
    MediaFolder()
    {
        m_path = toNativePath(m_dir.path()) + "/Holiday 2026";
        ::mkdir(m_path.constData(), 0755);
        for (int i = 1; i <= kPlaylistCapacity; ++i)
            test::touchNative(m_path + QStringLiteral("/clip%1.mpg").arg(i, 5, 10, QChar(u'0')).toUtf8());
    }
    ~MediaFolder() { test::removeNativeTree(toNativePath(m_dir.path())); }
    const QByteArray& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

void BM_ImportFolderOf10000(benchmark::State& state)
{
    const MediaFolder folder;
    for (auto _ : state) {
        auto store = std::make_unique<PlaylistStore>();
        PlaylistModel model;
        QListView view;
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.setSelectionModel(model.selectionModel());
        view.resize(300, 400);
        view.show();
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
        Playlist playlist(*store, model);
        NoDialog dialog;
        FileListBox file1;
        file1.setPattern(kMediaPatternList);
        test::RecordingShellFolders shell;
        shell.browseResult = 1;
        shell.path = folder.path();
        MediaImporter importer(playlist, dialog, file1, shell);

        importer.AddMediaFolder();
        model.flush();
        view.scrollToBottom();
        view.viewport()->repaint();  // the last line shown
        if (model.rowCount() != kPlaylistCapacity)
            state.SkipWithError("not every file was imported");
    }
}
BENCHMARK(BM_ImportFolderOf10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The listing alone: directory calls, pattern matching and the natural sort.
void BM_ListFolderOf10000(benchmark::State& state)
{
    const MediaFolder folder;
    for (auto _ : state) {
        FileListBox file1;
        file1.setPattern(kMediaPatternList);
        file1.setPath(fromNativePath(folder.path()));
        benchmark::DoNotOptimize(file1.listCount());
    }
}
BENCHMARK(BM_ListFolderOf10000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return kinoru::runBenchmarks<QApplication>(argc, argv);
}
