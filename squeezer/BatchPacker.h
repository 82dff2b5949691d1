#pragma once
// Batches of blocks packed into their records by the calling thread and by
// helper threads started once per file. Every packet is made alone (an
// encoder packs a block exactly as a fresh one does), so the records do not
// depend on which thread packed them or how many there were.
#include "squeezer/ContainerFormat.h"
#include "squeezer/QuickLzEncoder.h"
#include "squeezer/QuickLzFormat.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace squeezer {

constexpr std::size_t kRecordBytes = kLengthFieldSize + qlz::packetBound(kBlockSize);

// The processors this process may run on: its CPU mask as taskset or a
// container's CPU set leave it, else (the mask unreadable) the machine's.
std::size_t allowedProcessors();

// Threads that pack a file's blocks, the calling thread among them: one a
// processor the process may run on, at most nine (eight helpers beside the
// caller, as many as ever paid on the machines measured).
std::size_t packingThreads();

// Blocks read end to end from the file, and their records (length field
// and packet). The records of a run of blocks packed together lie end to
// end from the place of the run's first block, kRecordBytes a block, so
// that they go to the file in one write. The bytes are not cleared first:
// each is written before it is read.
struct Batch
{
    explicit Batch(std::size_t capacity)
        : capacity(capacity), data(new std::uint8_t[capacity * kBlockSize]),
          records(new std::uint8_t[capacity * kRecordBytes]), counts(capacity),
          recordStarts(capacity), recordSizes(capacity)
    {
    }
    std::size_t capacity;
    std::unique_ptr<std::uint8_t[]> data;
    std::unique_ptr<std::uint8_t[]> records;
    std::vector<std::size_t> counts;
    std::vector<std::size_t> recordStarts;
    std::vector<std::size_t> recordSizes;
    std::size_t blocks = 0; // filled this round
};

// Packs blocks first to last of the batch into their records.
void packRecords(qlz::QuickLzEncoder& encoder, Batch& batch, std::size_t first, std::size_t last);

// Hands out each batch given to it in runs of a few blocks, to its helpers
// and to the calling thread while it waits for the batch (finish): a
// helper that ends one batch's runs goes on with the next batch's, and no
// thread waits for a slower one's long share.
class BatchPacker
{
public:
    explicit BatchPacker(std::size_t helpers);
    BatchPacker(const BatchPacker&) = delete;
    BatchPacker& operator=(const BatchPacker&) = delete;
    // Waits for the runs begun, drops the rest and ends the helpers: the
    // batches may go once it returns, also when the caller threw.
    ~BatchPacker();

    // Queues the batch's runs behind those of the batches not yet finished.
    void start(Batch& batch);
    // Packs runs on the calling thread until every run of the oldest batch
    // started is done, then forgets that batch. A failure on any thread (no
    // memory) is thrown here.
    void finish();

private:
    struct Queued
    {
        Batch* batch;
        std::size_t runs;
        std::size_t taken = 0;
        std::size_t done = 0;
    };
    struct Run
    {
        Queued* queued = nullptr;
        std::size_t index = 0;
    };

    void stop();
    void help();
    // The next run not yet taken, with the lock held; none when there is none.
    Run takeRun();
    // Packs the run, the lock released meanwhile, and counts it done.
    void pack(std::unique_lock<std::mutex>& lock, qlz::QuickLzEncoder& encoder, Run run);

    std::mutex mutex_;
    std::condition_variable runsQueued_;
    std::condition_variable runDone_;
    std::deque<Queued> queue_;
    std::exception_ptr failure_;
    bool ending_ = false;
    qlz::QuickLzEncoder callerEncoder_;
    std::vector<std::thread> helpers_;
};

} // namespace squeezer
