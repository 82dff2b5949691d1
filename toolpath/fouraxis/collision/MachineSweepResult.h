#pragma once
// The verdict on one machine move X, Y, Z, A. Callers keep "proven clear"
// (0) and "clear at every sample" (3) apart and report a colliding end pose
// separately.

#include <cstdint>

struct MachineSweepResult
{
    // 0 clear (proven by bisection), 1 collision, 2 undetermined (budget or
    // depth exhausted, more than half a turn, or a position that cannot be
    // judged), 3 clear at every sample.
    std::int32_t status = 2;
    bool endpointCollision = false;
    // Bisection evaluations used; for the sampled sweep the number of sample
    // intervals or the index of the sample that collided.
    std::uint64_t evaluations = 0;
};
