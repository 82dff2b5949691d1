#pragma once
// The part of a DXF file that will be drawn, measured for the budget
// (DxfBudget.h): the groups of the entities in the ENTITIES section and of
// the blocks they insert (through any depth of blocks, each block once),
// each group counted at most kDrawnGroupBytes. A block no INSERT reaches,
// the header, tables and objects, comments and the length of a long name
// draw nothing, so they buy the file no points: padding a drawing that asks
// for too many points never makes it load.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dxfwrap {

// Room for the longest number a writer puts in a group, its code and its
// line ends: a longer value (a name, a handle, extended data) draws no more.
constexpr std::size_t kDrawnGroupBytes = 24;

class DxfDrawnContent
{
public:
    // Each group of the file in order: its code, its value trimmed and the
    // bytes of both lines with their ends.
    void group(int code, std::string_view value, std::size_t bytes);

    // The bytes that draw, once every group was given.
    std::size_t bytes() const;

private:
    struct Block
    {
        std::size_t bytes = 0;
        std::vector<std::string> inserts; // names, upper case
    };
    enum class Section { None, Entities, Blocks, Other };

    void closeBlock();

    Section section_ = Section::None;
    bool sectionNamed_ = false; // the group after "0 SECTION" names it
    bool inBlock_ = false;
    bool blockNamed_ = false;
    bool refers_ = false; // the entity's code 2 names a block (INSERT, DIMENSION)
    std::string blockName_;
    Block block_;
    Block entities_;
    std::map<std::string, Block> blocks_;
};

} // namespace dxfwrap
