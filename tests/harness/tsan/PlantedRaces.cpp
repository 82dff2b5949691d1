// Races planted in the four shapes that suppressions of Qt's own frames
// can hide, each beside a control that is the same program without the race,
// for tests/harness/tsan_suppressions_test.py. Built with ThreadSanitizer
// on its own; each case runs alone: PlantedRaces CASE.
#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

struct Record
{
    int values[8] = {};
};

enum class Status : unsigned char { Idle, Gone };

} // namespace

Q_DECLARE_METATYPE(Record)
Q_DECLARE_METATYPE(Status)

namespace {

class Sender : public QObject
{
    Q_OBJECT
signals:
    void sent(const Record& record);
    void statusSent(Status status);
};

// Counts what arrives without reading it: the receiving side's reading of
// Qt's copy is ordered by Qt's own lock, which the tool cannot see, and is
// not what these cases are about.
class Receiver : public QObject
{
    Q_OBJECT
public:
    std::atomic<int> taken{0};

    // What a delivered slot of ours writes (slotWrites), beside a thread
    // of ours writing it too.
    volatile int slotWrites = 0;
    // Set by the poster before it posts. Qt's event queue hands events over
    // under its own locks, which the tool does not see in an uninstrumented
    // Qt: a worker already awake takes the event with no edge from the
    // poster, and the control would report the poster's earlier write. The
    // acquire stands for that hand-over; our writer thread releases
    // nothing, so the racing case still races.
    std::atomic<bool> posted{false};

public slots:
    void take(const Record&) { taken.fetch_add(1); }
    void write()
    {
        (void)posted.load(std::memory_order_acquire);
        slotWrites = slotWrites + 1;
        taken.fetch_add(1);
    }
};

// Volatile, so that the destructor's last write is made at any optimisation.
struct Held
{
    volatile int value = 0;
    ~Held() { value = -1; }
};

constexpr int kSends = 200;

// Our thread writes a record while a queued signal copies it on another
// thread (race), or has finished writing before (control).
void queuedCopy(Sender& sender, Receiver& receiver, bool race)
{
    Record shared;
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        do {
            for (int& value : shared.values)
                ++value;
        } while (!stop.load(std::memory_order_relaxed));
    });
    if (!race) {
        stop.store(true, std::memory_order_relaxed);
        writer.join();
    }
    std::thread emitter([&] {
        for (int i = 0; i < kSends; ++i)
            emit sender.sent(shared);
    });
    emitter.join();
    stop.store(true, std::memory_order_relaxed);
    if (writer.joinable())
        writer.join();
    while (receiver.taken.load() < kSends)
        QThread::yieldCurrentThread();
}

// Our thread writing what a delivered slot of ours writes, from now until
// it goes (race), or done before the case goes on (control).
class SlotWriter
{
public:
    SlotWriter(Receiver& receiver, bool race)
        : thread([this, &receiver] {
              do {
                  receiver.slotWrites = receiver.slotWrites + 1;
              } while (!stop.load(std::memory_order_relaxed));
          })
    {
        if (!race)
            finish();
    }
    ~SlotWriter() { finish(); }

private:
    void finish()
    {
        stop.store(true, std::memory_order_relaxed);
        if (thread.joinable())
            thread.join();
    }
    std::atomic<bool> stop{false};
    std::thread thread;
};

// A slot of ours, delivered on the worker by Qt's event loop, writes what
// our thread writes at the same time (race), or after it has finished
// (control): the race is inside our slot, however deep in Qt's delivery.
void raceInQueuedSlot(Receiver& receiver, bool race)
{
    SlotWriter writer(receiver, race);
    receiver.posted.store(true, std::memory_order_release);
    for (int i = 0; i < kSends; ++i)
        QMetaObject::invokeMethod(&receiver, "write", Qt::QueuedConnection);
    while (receiver.taken.load() < kSends)
        QThread::yieldCurrentThread();
}

// A small value sent by a queued signal from a thread of ours and read on
// the worker by Qt's slot-call templates, which the compiler may inline
// into the functor's call so that their frame keeps only its short name.
// The value is Qt's own copy, which nothing of ours writes; the functor
// itself writes what our thread writes at the same time (race), or after
// it has finished (control).
void queuedValueToAFunctor(Sender& sender, Receiver& receiver, bool race)
{
    QObject::connect(
        &sender, &Sender::statusSent, &receiver,
        [&](Status status) {
            (void)receiver.posted.load(std::memory_order_acquire);
            if (status == Status::Gone)
                receiver.slotWrites = receiver.slotWrites + 1;
            receiver.taken.fetch_add(1);
        },
        Qt::QueuedConnection);
    SlotWriter writer(receiver, race);
    receiver.posted.store(true, std::memory_order_release);
    std::thread emitter([&] {
        for (int i = 0; i < kSends; ++i)
            emit sender.statusSent(i % 2 ? Status::Gone : Status::Idle);
    });
    emitter.join();
    while (receiver.taken.load() < kSends)
        QThread::yieldCurrentThread();
}

// A lambda connection disconnected on another thread, which destroys the
// lambda and the capture it holds last there. Our thread keeps writing the
// captured object without holding it meanwhile (race), or has finished
// before (control).
void captureDestroyedElsewhere(bool race)
{
    QObject source;
    auto held = std::make_shared<Held>();
    Held* raw = held.get();
    QObject::connect(&source, &QObject::objectNameChanged, [held](const QString&) {});
    held.reset();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        do {
            raw->value = raw->value + 1;
        } while (!stop.load(std::memory_order_relaxed));
    });
    if (!race) {
        stop.store(true, std::memory_order_relaxed);
        writer.join();
    }
    std::thread other(
        [&] { QObject::disconnect(&source, &QObject::objectNameChanged, nullptr, nullptr); });
    other.join();
    stop.store(true, std::memory_order_relaxed);
    if (writer.joinable())
        writer.join();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qRegisterMetaType<Record>();
    qRegisterMetaType<Status>();
    const char* name = argc > 1 ? argv[1] : "";
    // Everything the worker uses is made before it starts, so that only the
    // case's own accesses are left for the tool to judge.
    QThread worker;
    Sender sender;
    Receiver receiver;
    receiver.moveToThread(&worker);
    QObject::connect(&sender, &Sender::sent, &receiver, &Receiver::take, Qt::QueuedConnection);
    worker.start();
    int status = 0;
    if (!std::strcmp(name, "AQueuedCopyRacingOurWrite"))
        queuedCopy(sender, receiver, true);
    else if (!std::strcmp(name, "AQueuedCopyAfterOurWrite"))
        queuedCopy(sender, receiver, false);
    else if (!std::strcmp(name, "AQueuedSlotRacingOurWrite"))
        raceInQueuedSlot(receiver, true);
    else if (!std::strcmp(name, "AQueuedSlotAfterOurWrite"))
        raceInQueuedSlot(receiver, false);
    else if (!std::strcmp(name, "AQueuedFunctorRacingOurWrite"))
        queuedValueToAFunctor(sender, receiver, true);
    else if (!std::strcmp(name, "AQueuedFunctorAfterOurWrite"))
        queuedValueToAFunctor(sender, receiver, false);
    else if (!std::strcmp(name, "ACaptureDestroyedRacingOurWrite"))
        captureDestroyedElsewhere(true);
    else if (!std::strcmp(name, "ACaptureDestroyedAfterOurWrite"))
        captureDestroyedElsewhere(false);
    else {
        std::fprintf(stderr, "no case %s\n", name);
        status = 2;
    }
    worker.quit();
    worker.wait();
    if (status == 0)
        std::puts("done");
    return status;
}

#include "PlantedRaces.moc"
