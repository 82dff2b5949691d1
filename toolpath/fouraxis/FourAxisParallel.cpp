/*
 * Spreads the iterations over threads, keeps each exception in its own index's slot, and rethrows
 * one on the calling thread once the loop has joined.
 */
#include "toolpath/fouraxis/FourAxisParallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

namespace FourAxis {

void ParallelForLowestError(std::int64_t count, std::int64_t chunk,
                            const std::function<void(std::int64_t)>& body)
{
    if (count <= 0)
        return;
    chunk = std::max<std::int64_t>(chunk, 1);
    // Separate slots need no lock; firstFailed equal to count means nothing failed.
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(count));
    std::atomic<std::int64_t> firstFailed{count};
#pragma omp parallel for schedule(dynamic, chunk)
    for (std::int64_t k = 0; k < count; ++k) {
        if (k > firstFailed.load())
            continue;
        try {
            body(k);
        } catch (...) {
            errors[std::size_t(k)] = std::current_exception();
            std::int64_t seen = firstFailed.load();
            // A failed exchange reloads seen, so with 7 stored a failing 3 replaces it, while a
            // failing 9 stops at once.
            while (k < seen && !firstFailed.compare_exchange_weak(seen, k)) {
            }
        }
    }
    const std::int64_t failed = firstFailed.load();
    if (failed < count)
        std::rethrow_exception(errors[std::size_t(failed)]);
}

} // namespace FourAxis
