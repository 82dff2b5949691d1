#pragma once
// The relief stage benchmarks of bench_heightmap print their step times and
// ratios after the run.

#include "bench/support/RatioReporter.h"

void printReliefStageRatios(const RatioReporter& reporter);
