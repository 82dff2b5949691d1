#pragma once
// The rows this program adds to the summary table that scripts/bench prints
// after the whole run: a case, our time and the peer's time on the same
// input, in milliseconds. scripts/bench names a file for each program in
// BRENWICK_BENCH_SUMMARY; run by hand, without it, the program writes none.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

inline void addSummaryRow(std::string caseName, double oursMs, double peerMs)
{
    const char* file = std::getenv("BRENWICK_BENCH_SUMMARY");
    if (!file || !*file || !std::isfinite(oursMs) || !std::isfinite(peerMs) || oursMs <= 0.0 ||
        peerMs <= 0.0)
        return;
    // One row a line, fields split by tabs.
    for (char& c : caseName)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    if (std::FILE* out = std::fopen(file, "a")) {
        std::fprintf(out, "%s\t%.6g\t%.6g\n", caseName.c_str(), oursMs, peerMs);
        std::fclose(out);
    }
}
