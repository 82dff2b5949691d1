/*
 * Splits each queued batch into runs of blocks and packs them on the helper threads and on the
 * thread that calls finish. One mutex guards the queue, its counters, the ending flag and the
 * first failure; the packing itself runs with the lock released. start appends a batch, takeRun
 * claims runs from the oldest batch onward, pack counts them done, and finish retires the front
 * batch.
 */
#include "squeezer/BatchPacker.h"

#include <algorithm>
#include <utility>

#include <sched.h>

namespace squeezer {

namespace {

// 64 KiB a run: a taken run costs two turns of the lock, a thousandth of
// its packing, and the last run of a batch keeps the others waiting for
// at most a sixteenth of a 512 KiB share.
constexpr std::size_t kBlocksPerRun = 16;
constexpr std::size_t kMostPackingThreads = 9;

} // namespace

std::size_t allowedProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // The call returns 0 on success. The fallback may report 0 processors, hence its floor of 1.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::size_t(CPU_COUNT(&allowed));
    // More processors than a cpu_set_t holds, or no such call.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::size_t packingThreads()
{
    return std::clamp<std::size_t>(allowedProcessors(), 1, kMostPackingThreads);
}

void packRecords(qlz::QuickLzEncoder& encoder, Batch& batch, std::size_t first, std::size_t last)
{
    // Runs packed at the same time write to separate places, because each starts at its first
    // block's own slot: the run from block 16 begins at 16 * kRecordBytes.
    std::size_t at = first * kRecordBytes;
    for (std::size_t k = first; k < last; ++k) {
        std::uint8_t* record = batch.records.get() + at;
        const std::size_t packetSize = encoder.compress(batch.data.get() + k * kBlockSize,
                                                        batch.counts[k], record + kLengthFieldSize);
        writeBe32(record, std::uint32_t(packetSize));
        batch.recordStarts[k] = at;
        batch.recordSizes[k] = kLengthFieldSize + packetSize;
        at += batch.recordSizes[k];
    }
}

BatchPacker::BatchPacker(std::size_t helpers)
{
    helpers_.reserve(helpers);
    try {
        for (std::size_t t = 0; t < helpers; ++t)
            helpers_.emplace_back(&BatchPacker::help, this);
    } catch (...) {
        // No destructor runs for an object whose constructor threw, and destroying a joinable
        // thread terminates the program, so the helpers already started are joined here.
        stop();
        throw;
    }
}

BatchPacker::~BatchPacker()
{
    stop();
}

void BatchPacker::stop()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Cutting runs down to taken leaves takeRun nothing to hand out, so the wait covers just
        // the runs already begun.
        for (Queued& q : queue_)
            q.runs = q.taken;
        runDone_.wait(lock, [&] {
            return std::all_of(queue_.begin(), queue_.end(),
                               [](const Queued& q) { return q.done == q.runs; });
        });
        queue_.clear();
        ending_ = true;
    }
    runsQueued_.notify_all();
    for (std::thread& t : helpers_)
        t.join();
    helpers_.clear();
}

void BatchPacker::start(Batch& batch)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Rounds up: 20 blocks make 2 runs, blocks 0 to 15 and 16 to 19. An empty batch has 0
        // runs, so finish does not wait for it.
        queue_.push_back({&batch, (batch.blocks + kBlocksPerRun - 1) / kBlocksPerRun});
    }
    runsQueued_.notify_all();
}

void BatchPacker::finish()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty() && queue_.front().done < queue_.front().runs) {
        // The run may belong to a later batch when the oldest has none left to take.
        if (const Run run = takeRun(); run.queued)
            pack(lock, callerEncoder_, run);
        else
            runDone_.wait(lock);
    }
    if (!queue_.empty())
        queue_.pop_front();
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void BatchPacker::help()
{
    qlz::QuickLzEncoder encoder;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Run run;
        // ending_ is tested first, so no run is claimed by a helper about to leave.
        runsQueued_.wait(lock, [&] { return ending_ || (run = takeRun()).queued; });
        if (ending_)
            return;
        pack(lock, encoder, run);
    }
}

BatchPacker::Run BatchPacker::takeRun()
{
    for (Queued& q : queue_)
        if (q.taken < q.runs)
            return {&q, q.taken++};
    return {};
}

void BatchPacker::pack(std::unique_lock<std::mutex>& lock, qlz::QuickLzEncoder& encoder, Run run)
{
    Batch& batch = *run.queued->batch;
    const std::size_t first = run.index * kBlocksPerRun;
    lock.unlock();
    std::exception_ptr failure;
    try {
        packRecords(encoder, batch, first, std::min(batch.blocks, first + kBlocksPerRun));
    } catch (...) {
        // Kept until the lock is held again: the run must still be counted done, or finish would
        // wait for it forever.
        failure = std::current_exception();
    }
    lock.lock();
    if (failure && !failure_)
        failure_ = failure;
    ++run.queued->done;
    runDone_.notify_all();
}

} // namespace squeezer
