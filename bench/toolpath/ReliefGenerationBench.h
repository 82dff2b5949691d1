#pragma once
// The relief generation benchmarks of bench_heightmap print their ratio
// after the run.

#include "bench/support/RatioReporter.h"

void printReliefGenerationRatios(const RatioReporter& reporter);
