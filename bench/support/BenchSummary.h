#pragma once
// The rows this program adds to the summary table that scripts/bench prints
// after the whole run: a case, our time and the peer's time on the same
// input, in milliseconds, and how each side was timed. scripts/bench names
// a file for each program in BRENWICK_BENCH_SUMMARY; run by hand, without
// it, the program writes none.
//
// A ratio means something only when both sides were timed alike: in turns
// or not, as many times, the same statistic kept. Each side says how
// (kInTurns..., kOneAfterTheOther..., or its own words for a peer timed
// another way), and scripts/bench-rows-check finds a row whose two sides
// say it differently.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// How a side timed in turns with the other (bench/support/SidesInTurns.h)
// was timed: its median of `turns` turns.
inline std::string timedInTurns(long turns)
{
    return "in turns, median of " + std::to_string(turns);
}

// How a side run as its own benchmark, before or after the other's, was
// timed: `iterations` a run (0: as many as fill the benchmark's minimum
// time), and over `repetitions` runs the statistic kept.
inline std::string timedOneAfterTheOther(long iterations, long repetitions = 1,
                                         const std::string& statistic = "mean")
{
    std::string timing = "one after the other, ";
    timing += repetitions > 1
                  ? statistic + " of " + std::to_string(repetitions) + " repetitions of "
                  : std::string("one run of ");
    timing += iterations > 0 ? std::to_string(iterations) + " iterations"
                             : std::string("the iterations that fill its time");
    return timing;
}

inline void addSummaryRow(std::string caseName, double oursMs, double peerMs,
                          std::string oursTiming, std::string peerTiming)
{
    const char* file = std::getenv("BRENWICK_BENCH_SUMMARY");
    if (!file || !*file || !std::isfinite(oursMs) || !std::isfinite(peerMs) || oursMs <= 0.0 ||
        peerMs <= 0.0)
        return;
    // One row a line, fields split by tabs.
    for (std::string* field : {&caseName, &oursTiming, &peerTiming})
        for (char& c : *field)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
    if (std::FILE* out = std::fopen(file, "a")) {
        std::fprintf(out, "%s\t%.6g\t%.6g\t%s\t%s\n", caseName.c_str(), oursMs, peerMs,
                     oursTiming.c_str(), peerTiming.c_str());
        std::fclose(out);
    }
}

// A row that does not say how its sides were timed: scripts/bench-rows-check
// reports it, as it reports two sides timed differently.
inline void addSummaryRow(const std::string& caseName, double oursMs, double peerMs)
{
    addSummaryRow(caseName, oursMs, peerMs, std::string(), std::string());
}
