#pragma once
// What a toolpath was made on: the work origin (the point chosen on the
// stock and where its work system stands), the stock's shape and sizes,
// and where each mesh it machines lies. A made toolpath holds for that
// basis only: once the present one differs, the toolpath is stale and
// stays out of the job until it is generated again. Plain data, filled by
// the workspace (workspace/StaleCards.h).

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WorkBasis
{
    int32_t origin = 0;               // the stored origin point
    std::array<double, 3> originAt{}; // the work system's node, world
    std::array<double, 5> stock{};    // shape, length, width, height, diameter
    // Each machined mesh by id with its world matrix, column by column.
    std::vector<std::pair<std::string, std::array<double, 16>>> placements;
};

namespace WorkBasisChange {

// What differs, as bits.
enum : unsigned {
    None = 0,
    Origin = 1,
    Stock = 2,
    Placement = 4,
};

// What differs in `now` from `made`. A mesh `made` placed that `now` no
// longer places counts as moved; one only `now` places is not compared.
unsigned between(const WorkBasis& made, const WorkBasis& now);

// The card's words for `changes` (not None): what changed, and that the
// toolpath is left out of the job until it is generated again.
QString text(unsigned changes);

} // namespace WorkBasisChange
