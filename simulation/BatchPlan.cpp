#include "simulation/BatchPlan.h"

#include <algorithm>

namespace tridexel {

std::uint64_t batchEnd(const ParsedProgram& program, std::uint64_t first, std::uint64_t target,
                       bool playing, int speedLevel)
{
    constexpr std::uint64_t kMaxBatch = 1024;
    if (!playing) {
        return std::min(first + kMaxBatch, target);
    }
    if (speedLevel >= 4) {
        return std::min(first + (first == 0 ? 256 : kMaxBatch), target);
    }
    const double budgets[4] = {16.0, 32.0, 64.0, 256.0};
    const double budget = budgets[std::clamp(speedLevel, 0, 3)];
    const std::uint64_t last = std::min(first + kMaxBatch, target);
    if (first >= last) {
        return first;
    }
    double sum = 0.0;
    for (std::uint64_t e = first; e < last && e < program.moves.size(); ++e) {
        sum += program.moves[e].pace;
        if (sum >= budget - 1e-9) {
            return e + 1;
        }
    }
    return last;
}

} // namespace tridexel
