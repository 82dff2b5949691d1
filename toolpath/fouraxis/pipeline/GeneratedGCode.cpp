#include "geometry/SafeFileWrite.h"
#include "toolpath/fouraxis/pipeline/CombineGCode.h"
#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"
#include "toolpath/fouraxis/pipeline/GCodeJobStore.h"
#include "toolpath/fouraxis/pipeline/RecombinedHeader.h"

#include <utility>

namespace FourAxisPipeline {

bool GetGeneratedGCode(const std::string& header, const std::vector<int>& stages,
                       std::string& gcode, std::string& error)
{
    static const char* const names[3] = {"ROUGHING", "REST_MILLING", "FINISHING"};
    std::vector<FourAxisPipeline::GCodeTextSection> sections;
    FourAxisPipeline::GCodeSafety safety;
    {
        GCodeJobStore& store = JobStore();
        const std::lock_guard<std::mutex> lock(store.mutex);
        safety = store.safety;
        for (const int stage : stages) {
            if (stage < 1 || stage > 3)
                continue;
            const StoredStageProgram& stored = store.stagePrograms[std::size_t(stage - 1)];
            if (stored.text.empty())
                continue;
            sections.push_back({names[stage - 1], stored.text, stage});
        }
        // The recombined sections carry the tool numbers 1, 2, 3 whatever
        // the jobs used, and each is checked with the tool that cut its own
        // stage, which an older job on the same model may have set.
        for (std::size_t k = 0; k < 3; ++k)
            if (!store.stagePrograms[k].text.empty())
                safety.tools[k] = store.stagePrograms[k].tool;
    }
    if (sections.empty()) {
        error = "No visible generated toolpath is available for export.";
        return false;
    }
    safety.toolNumbers = {{1, 2, 3}};
    FourAxisPipeline::BindTransitionCheck(safety);
    gcode = AssembleRecombinedProgram(FourAxisPipeline::CombineGCode(sections, safety), header);
    error.clear();
    return true;
}

bool ExportGeneratedGCode(const std::string& path, const std::string& header,
                          const std::vector<int>& stages, std::string& error)
{
    std::string text;
    if (!GetGeneratedGCode(header, stages, text, error))
        return false;
    if (path.empty()) {
        error = "Export path is empty.";
        return false;
    }
    // The old file is replaced only once the whole text is on the disk.
    Utility::SafeFileWrite file(path);
    if (!file.open()) {
        error = "Unable to open the selected export file.";
        return false;
    }
    if (!file.write(text.data(), text.size()) || !file.commit()) {
        error = "Failed while writing the export file.";
        return false;
    }
    error.clear();
    return true;
}

} // namespace FourAxisPipeline
