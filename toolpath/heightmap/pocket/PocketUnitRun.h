#pragma once
// How a pocket run over several units takes a unit's failure: a single
// unit ends the run with it; among several the unit is skipped and its
// failure remembered, and a run that machined nothing reports the last
// one.

#include <optional>

struct PocketUnitRun
{
    explicit PocketUnitRun(int units) : count(units) {}

    // Remembers `code`; true when it ends the run (`end` then holds it).
    bool fail(int code)
    {
        lastFailure = code;
        if (count == 1)
            end = code;
        return end.has_value();
    }
    // 0 (done) when a unit was machined or there was none, else the last
    // unit's failure.
    int result() const { return produced || count == 0 ? 0 : lastFailure; }

    int count;
    int lastFailure = 0;
    bool produced = false;
    std::optional<int> end;
};
