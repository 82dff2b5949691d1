#pragma once
// The main of a benchmark program whose rows draw: Google Benchmark reads
// its flags (an unknown one ends the program with 1), the Qt application
// that the GL contexts and windows need is made, and `rows` runs the rows,
// prints the figures and gives the program's exit status. What the rows
// draw with lives inside `rows`, so it is gone before the application is.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

template <typename Application = QGuiApplication, typename Rows>
int renderBenchMain(int argc, char** argv, Rows rows)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Application application(argc, argv);
    const int status = rows();
    benchmark::Shutdown();
    return status;
}

// The rows run with `fixture` reachable through `at`, the pointer they
// draw through, and only while they run.
template <typename Fixture>
void runRowsOn(Fixture*& at, Fixture& fixture, benchmark::BenchmarkReporter& reporter)
{
    at = &fixture;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    at = nullptr;
}
