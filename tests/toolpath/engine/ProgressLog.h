/*
 * Connects slots to three progress signals of the shared hub on construction and appends what they
 * receive to vectors a test can read; stages and totals grow in the same slot, so equal indexes
 * belong to one emission.
 */
#pragma once
// What a connected slot hears of the progress signals of the Sigs hub while
// the log lives.

#include "scene/Sigs.h"

#include <QString>

#include <string>
#include <vector>

namespace enginetest {

struct ProgressLog
{
    ProgressLog()
    {
        Sigs* sigs = Sigs::get();
        connections.push_back(
            sigs->sigProgressStage.connect([this](const QString& text, int total) {
                stages.push_back(text.toStdString());
                totals.push_back(total);
            }));
        connections.push_back(
            sigs->sigProgress.connect([this](int step) { steps.push_back(step); }));
        connections.push_back(
            sigs->sigProgressVisible.connect([this](bool shown) { visible.push_back(shown); }));
    }
    // The slots capture this, so one left connected would write into destroyed vectors.
    ~ProgressLog()
    {
        for (auto& c : connections)
            c.disconnect();
    }
    // A copy would hold the same connections and cut off the original when destroyed.
    ProgressLog(const ProgressLog&) = delete;
    ProgressLog& operator=(const ProgressLog&) = delete;

    std::vector<std::string> stages;
    std::vector<int> totals;
    std::vector<int> steps;
    std::vector<bool> visible;
    std::vector<boost::signals2::connection> connections;
};

} // namespace enginetest
