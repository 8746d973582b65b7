// Metafiles that once held the GUI thread for minutes, read to their message:
// a REPEAT naming a megabyte of broken XML 10000 times (alone and nested), an
// empty REPEAT of two thousand million, one element of 95,000 attributes, and
// five files of a megabyte each under one list. Each must end in well under a
// second. Run: build/bench/metafile_budget_bench
#include "BenchmarkMain.h"

#include "common/KinoruError.h"
#include "fixtures/MidiFixture.h"
#include "media/MetafileReader.h"

#include <QDir>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace kinoru;

class Files {
public:
    Files()
    {
        const QByteArray bigBad = "<asx><entry><ref href=\"a.mp3\"/></entry>" + QByteArray(1000 * 1000, ' ') + "<broken";
        write("big_bad.asx", bigBad);
        write("case1.asx", R"(<asx><repeat count="10000"><entryref href="big_bad.asx"/></repeat></asx>)");
        write("mid.asx", R"(<asx><repeat count="3000"><entryref href="big_bad.asx"/></repeat></asx>)");
        write("case1_nested.asx", R"(<asx><entryref href="mid.asx"/><entryref href="mid.asx"/><entryref href="mid.asx"/></asx>)");
        write("case2.asx", R"(<asx><repeat count="2000000000"></repeat></asx>)");
        QByteArray attributes = "<asx><entry><ref href=\"a.mp3\"";
        for (int i = 0; i < 95000; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        write("case3.asx", attributes + "/></entry></asx>");
        QByteArray tree = "<asx>";
        for (int i = 0; i < 5; ++i) {
            write(QStringLiteral("bulky%1.asx").arg(i), "<asx><entry><ref href=\"a.mp3\"/></entry>" + QByteArray(1000 * 1000, ' ') + "</asx>");
            tree += "<entryref href=\"bulky" + QByteArray::number(i) + ".asx\"/>";
        }
        write("bulky_tree.asx", tree + "</asx>");
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    void write(const QString& name, const QByteArray& bytes) { test::writeBytes(m_dir.filePath(name), bytes); }
    void write(const char* name, const QByteArray& bytes) { write(QString::fromLatin1(name), bytes); }

    QTemporaryDir m_dir;
};

const Files& files()
{
    static const Files made;  // made once for every benchmark of the program
    return made;
}

void readToItsMessage(benchmark::State& state, const char* name)
{
    const QString path = files().path(name);
    QString message;
    for (auto _ : state) {
        try {
            readMetafile(path);
        } catch (const KinoruError& e) {
            message = e.message();
        }
    }
    state.SetLabel(message.toStdString());
}

void BM_Case1RepeatOfBrokenFile(benchmark::State& s) { readToItsMessage(s, "case1.asx"); }
void BM_Case1NestedThreeTimes(benchmark::State& s) { readToItsMessage(s, "case1_nested.asx"); }
void BM_Case2EmptyRepeat(benchmark::State& s) { readToItsMessage(s, "case2.asx"); }
void BM_Case3ManyAttributes(benchmark::State& s) { readToItsMessage(s, "case3.asx"); }
void BM_FiveMegabyteFilesInOneTree(benchmark::State& s) { readToItsMessage(s, "bulky_tree.asx"); }
BENCHMARK(BM_Case1RepeatOfBrokenFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Case1NestedThreeTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Case2EmptyRepeat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Case3ManyAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveMegabyteFilesInOneTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return kinoru::runBenchmarks<QCoreApplication>(argc, argv);
}
