/*
 * Each guard takes over a piece of process-wide state in its constructor and puts it back in its
 * destructor, so a test that returns early leaves nothing behind for the next one. Batches run
 * while a guard is alive, and the maps they return are then compared with maps built on the
 * processor.
 */
#pragma once
// What the OpenCL tool-map tests share: the standard log stream captured,
// an environment variable set for one scope, and map comparison.
#include "cutsim/CompressVolume.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace cutsim::test {

class ClogCapture
{
public:
    ClogCapture() : m_previous(std::clog.rdbuf(m_text.rdbuf())) {}
    ~ClogCapture() { std::clog.rdbuf(m_previous); }
    ClogCapture(const ClogCapture&) = delete;
    ClogCapture& operator=(const ClogCapture&) = delete;
    std::string text() const { return m_text.str(); }

private:
    // Declared ahead of m_previous because members are initialised in this order, and the
    // constructor needs this buffer to exist when it hands it to std::clog.
    std::ostringstream m_text;
    std::streambuf* m_previous;
};

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // Copied into a string before the variable changes, since setenv and unsetenv may
        // invalidate the pointer from getenv.
        if (const char* old = std::getenv(name))
            m_old = std::string(old);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // An empty m_old means the variable was not set at all, which differs from being set to
        // "".
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Same grid, and every dexel's segments within `tolerance`.
inline void expectSameMap(const DexelMap& device, const DexelMap& processor,
                          float tolerance = 1e-4f)
{
    ASSERT_EQ(device.nx, processor.nx);
    ASSERT_EQ(device.ny, processor.ny);
    EXPECT_EQ(device.cellSize, processor.cellSize);
    EXPECT_NEAR(device.minX, processor.minX, tolerance);
    EXPECT_NEAR(device.minY, processor.minY, tolerance);
    EXPECT_NEAR(device.maxX, processor.maxX, tolerance);
    EXPECT_NEAR(device.maxY, processor.maxY, tolerance);
    // Equal sizes also keep the index into processor.dexels in range below.
    ASSERT_EQ(device.dexels.size(), processor.dexels.size());
    int differing = 0;
    // Gives up after five differing dexels, so a wholly wrong map does not flood the report.
    for (std::size_t i = 0; i < device.dexels.size() && differing < 5; ++i) {
        const Dexel& a = device.dexels[i];
        const Dexel& b = processor.dexels[i];
        bool same = a.count == b.count;
        for (int k = 0; same && k < a.count; ++k) {
            const auto s = static_cast<std::size_t>(k);
            same = std::abs(a.segments[s].zMin - b.segments[s].zMin) <= tolerance &&
                   std::abs(a.segments[s].zMax - b.segments[s].zMax) <= tolerance;
        }
        if (!same) {
            ++differing;
            ADD_FAILURE() << "dexel " << i << " differs: " << a.count << " vs " << b.count
                          << " segments";
        }
    }
}

} // namespace cutsim::test
