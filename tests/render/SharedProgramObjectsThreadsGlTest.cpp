// The shared program table when materials are taken and let go on several
// threads at once (a material dropped with a scene on a worker thread, a
// context drawing on a thread of its own): every hold is counted, each
// context keeps its own object, and the table ends empty.
#include "render/core/GlNameRelease.h"
#include "render/core/ShaderProgram.h"
#include "render/core/SharedProgramObjects.h"

#include <QOpenGLContext>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

TEST(SharedProgramObjects, HoldsTakenAndLetGoOnManyThreadsAtOnceStayCounted)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    // Never made current: the table only keys on them, and the builds
    // below stand in for the GL ones.
    std::vector<std::unique_ptr<QOpenGLContext>> own;
    for (int t = 0; t < kThreads; ++t)
        own.push_back(std::make_unique<QOpenGLContext>());
    QOpenGLContext common;
    const auto texts = std::make_shared<const ShaderSources>(ShaderSources{"v", "f", ""});
    std::atomic<int> wrongIds{0}, lostHolds{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            QOpenGLContext* mine = own[std::size_t(t)].get();
            const std::uint32_t myId = 100u + std::uint32_t(t);
            for (int r = 0; r < kRounds; ++r) {
                SharedProgramObjects::Hold hold, shared;
                if (SharedProgramObjects::acquire(
                        mine, texts, [&] { return myId; }, hold) != myId)
                    ++wrongIds;
                SharedProgramObjects::acquire(
                    &common, texts, [] { return 7u; }, shared);
                if (!SharedProgramObjects::holds(mine, texts.get(), hold) ||
                    !SharedProgramObjects::holds(&common, texts.get(), shared))
                    ++lostHolds;
                SharedProgramObjects::release(&common, texts.get(), shared);
                SharedProgramObjects::release(mine, texts.get(), hold);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrongIds.load(), 0);
    EXPECT_EQ(lostHolds.load(), 0);
    EXPECT_EQ(SharedProgramObjects::holders(&common, texts.get()), 0u);
    for (const auto& context : own)
        EXPECT_EQ(SharedProgramObjects::holders(context.get(), texts.get()), 0u);
}

TEST(SharedProgramObjects, NamesListedOnManyThreadsAtOnceAreAllKept)
{
    constexpr int kThreads = 8;
    constexpr std::uint32_t kNames = 20000;
    QOpenGLContext context;
    GlNameRelease::watch(&context);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (std::uint32_t n = 1; n <= kNames; ++n)
                GlNameRelease::later(&context, GlNameRelease::Kind::Buffer, n);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(GlNameRelease::pending(&context), std::size_t(kThreads) * kNames);
}
