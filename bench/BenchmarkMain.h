#pragma once
// The main of every benchmark program: a Qt application of the kind the code
// measured needs (QCoreApplication, or QApplication where it makes a widget or
// libmpv), then Google Benchmark's own run.
#include <benchmark/benchmark.h>

#include <clocale>

namespace kinoru {

template <class Application>
int runBenchmarks(int argc, char** argv)
{
    Application app(argc, argv);
    // Qt has just set the locale from the environment; libmpv refuses to start
    // unless numbers are read the C way.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kinoru
