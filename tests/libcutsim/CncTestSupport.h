/*
 * Reads G-code held in a string into a CNC, under named switches that stay off unless a test sets
 * them, and compares vectors axis by axis, so that a failure names the component that strayed.
 */
#pragma once
// Small helpers shared by the reader and tool-table tests.
#include "cutsim/CNC.h"

#include <gtest/gtest.h>

#include <string>

namespace cutsim::test {

struct ReadOptions
{
    bool yUp = false;
    bool flipStock = false;
    bool fourAxis = false;
    bool forceCylinderStock = false;
};

inline CNC readText(const std::string& text, const ReadOptions& o = ReadOptions())
{
    return CNC(text, "test.nc", o.yUp, o.flipStock, o.fourAxis, o.forceCylinderStock);
}

inline void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace cutsim::test
