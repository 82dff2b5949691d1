#pragma once
// Closes the progress dialog when a run leaves its scope, on every way out
// (return or exception), unless release() said the run hands the dialog on.

#include "scene/Sigs.h"

class ProgressScope
{
public:
    ProgressScope() = default;
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    ~ProgressScope()
    {
        if (armed_)
            Sigs::get()->sigProgressVisible(false);
    }

    // Leaves the dialog open at the end of the scope.
    void release() { armed_ = false; }

private:
    bool armed_ = true;
};
