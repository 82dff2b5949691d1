#pragma once
// gerbv, the Gerber benchmarks' peer: each iteration of a benchmark runs it
// once with the given arguments and times it from start to exit.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace bench {

// False (the benchmark skipped) where gerbv is missing or fails.
inline bool timeGerbv(benchmark::State& state, const QStringList& arguments)
{
    const QString gerbv = QStandardPaths::findExecutable(QStringLiteral("gerbv"));
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(gerbv, arguments);
        if (gerbv.isEmpty() || !process.waitForFinished(1800000) || process.exitCode() != 0) {
            state.SkipWithError("gerbv did not run (scripts/bench installs gerbv)");
            return false;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    return true;
}

} // namespace bench
