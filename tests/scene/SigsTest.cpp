// The signal hub: one instance, connection order, re-entrant slots, values
// written back through reference arguments, blocking, and emission from
// several threads at once.
#include "scene/Sigs.h"

#include <gtest/gtest.h>

#include <boost/signals2/shared_connection_block.hpp>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A fresh hub per test, released afterwards.
class SigsHub : public ::testing::Test
{
protected:
    void SetUp() override { Sigs::release(); }
    void TearDown() override { Sigs::release(); }
};

} // namespace

TEST_F(SigsHub, GetReturnsOneHubAndReleaseClearsIt)
{
    Sigs* hub = Sigs::get();
    EXPECT_EQ(Sigs::get(), hub);
    EXPECT_EQ(Sigs::sig, hub);
    Sigs::release();
    EXPECT_EQ(Sigs::sig, nullptr);
    Sigs::release(); // a second release is harmless
    EXPECT_NE(Sigs::get(), nullptr);
    // Signals nobody listens to can be emitted freely.
    Sigs::get()->sigRemovedMeshId("id");
    Sigs::get()->sigLoadProgress(5);
    Sigs::get()->sigGridChanged(glm::vec3(1.0f));
    OriginPoint origin{};
    Sigs::get()->sigOriginPoint(origin);
    Sigs::get()->sigNotifySpare();
}

TEST_F(SigsHub, SlotsRunInOrderAndMayConnectAndEmitFromInside)
{
    Sigs* hub = Sigs::get();
    std::vector<int> calls;
    bool connectedLate = false;
    hub->sigIntSpareA.connect([&](int v) {
        calls.push_back(v);
        if (!connectedLate) {
            connectedLate = true;
            // Connecting inside a slot: the new slot hears the next emission.
            hub->sigIntSpareA.connect([&](int w) { calls.push_back(100 + w); });
            hub->sigIntSpareB(v + 1);
        }
    });
    hub->sigIntSpareB.connect([&](int v) { calls.push_back(v * 10); });
    hub->sigIntSpareA(1);
    hub->sigIntSpareA(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 20, 3, 103}));
}

TEST_F(SigsHub, ReferenceArgumentsAreWrittenBack)
{
    Sigs* hub = Sigs::get();
    int layer = 0;
    hub->sigModelPasted(nullptr, layer);
    EXPECT_EQ(layer, 0); // no listener: unchanged
    hub->sigModelPasted.connect([](Mesh*, int& out) { out = 7; });
    hub->sigModelPasted(nullptr, layer);
    EXPECT_EQ(layer, 7);

    hub->sigOriginPoint.connect([](OriginPoint& point) { point = static_cast<OriginPoint>(4); });
    OriginPoint point{};
    hub->sigOriginPoint(point);
    EXPECT_EQ(static_cast<int>(point), 4);

    // Records are copied per slot: one slot's change is not the next one's.
    MessageTransform seen;
    hub->sigTransform.connect([](MessageTransform m) { m.name = "changed"; });
    hub->sigTransform.connect([&](MessageTransform m) { seen = m; });
    MessageTransform sent;
    sent.name = "world_transform";
    hub->sigTransform(sent);
    EXPECT_EQ(seen.name, "world_transform");
}

TEST_F(SigsHub, BlockedConnectionsAreSkipped)
{
    Sigs* hub = Sigs::get();
    int heard = 0;
    boost::signals2::connection link = hub->sigProgress.connect([&](int) { ++heard; });
    {
        boost::signals2::shared_connection_block block(link);
        hub->sigProgress(1);
    }
    hub->sigProgress(2);
    EXPECT_EQ(heard, 1);
}

TEST_F(SigsHub, FourThreadsEmitAndConnectAtOnce)
{
    Sigs* hub = Sigs::get();
    std::atomic<int> total{0};
    hub->sigProgress.connect([&](int v) { total += v; });
    constexpr int kThreads = 4;
    constexpr int kEmits = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([hub, t] {
            for (int i = 0; i < kEmits; ++i) {
                hub->sigProgress(1);
                // Connecting and disconnecting while others emit.
                if (i % 200 == 0) {
                    boost::signals2::connection c = hub->sigIntSpareC.connect([](int) {});
                    hub->sigIntSpareC(t);
                    c.disconnect();
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(total.load(), kThreads * kEmits);
}
