#pragma once
// The stage-4 exchange files: the regions file the connector reads and the
// connected-path file it writes and the program writer reads. Comma-separated
// text with one header line; numbers written and read without the locale.

#include "toolpath/fouraxis/middle/Stage4ConnectedSegment.h"
#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"

#include <filesystem>
#include <vector>

namespace Path4d {

// Lines without exactly 17 fields are skipped. Throws std::runtime_error
// "Cannot read middle regions" and "Invalid middle regions header"; a field
// that is not a whole number of its type throws std::invalid_argument or
// std::out_of_range naming its line and column.
std::vector<Stage4RegionSegment> ReadStage4Regions(const std::filesystem::path& path);

// Replaces the file whole; throws std::runtime_error "Cannot write the
// stage-4 connected path".
void WriteStage4ConnectedPath(const std::filesystem::path& path,
                              const std::vector<Stage4ConnectedSegment>& segments);

// Every line after the header must have 15 fields. Throws std::runtime_error
// "Cannot read connected middle path", "Invalid connected middle path
// header", "Invalid connected middle path row"; fields as for the regions.
std::vector<Stage4ConnectedSegment> ReadStage4ConnectedPath(const std::filesystem::path& path);

} // namespace Path4d
