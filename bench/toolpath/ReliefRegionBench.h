#pragma once
// The relief region and run-linking benchmarks of bench_heightmap print
// their ratios after the run.

#include "bench/support/RatioReporter.h"

void printReliefRegionRatios(const RatioReporter& reporter);
