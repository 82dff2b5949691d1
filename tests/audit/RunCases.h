#pragma once
// The cases a suite runs: those CI takes every time, and in a run of
// scripts/audit (AUDIT_SEEDS or AUDIT_FIRST_SEED set) the costlier ones
// CI leaves to it. CI keeps every road and family of the suite once.

#include "tests/audit/AuditFamilies.h"

#include <vector>

namespace audit {

template <class Case>
std::vector<Case> runCases(std::vector<Case> ci, const std::vector<Case>& more)
{
    if (longRun())
        ci.insert(ci.end(), more.begin(), more.end());
    return ci;
}

} // namespace audit
