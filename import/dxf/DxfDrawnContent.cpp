/*
 * Measures the drawn bytes with a state machine fed one group at a time: each group is judged by
 * the section, block and entity that earlier groups set, so they must come in file order. Bytes
 * and inserted names gather separately for the entities and for each block. The total is worked
 * out last, by following names from the entities through the blocks, since a block is stored only
 * once it closes.
 */
#include "import/dxf/DxfDrawnContent.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace dxfwrap {

namespace {

// Block names are matched whatever their case, as drawing programs do.
std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

} // namespace

void DxfDrawnContent::closeBlock()
{
    if (inBlock_) {
        // Blocks whose names differ only in case share one entry, where their bytes and inserts
        // add up.
        Block& kept = blocks_[blockName_];
        kept.bytes += block_.bytes;
        kept.inserts.insert(kept.inserts.end(), block_.inserts.begin(), block_.inserts.end());
    }
    inBlock_ = false;
    blockNamed_ = false;
    blockName_.clear();
    block_ = Block();
}

void DxfDrawnContent::group(int code, std::string_view value, std::size_t bytes)
{
    if (code == 999)
        return; // a comment
    if (sectionNamed_) {
        sectionNamed_ = false;
        if (code == 2) {
            const std::string name = upper(value);
            section_ = name == "ENTITIES" ? Section::Entities
                       : name == "BLOCKS" ? Section::Blocks
                                          : Section::Other;
            return;
        }
    }
    if (code == 0) {
        const std::string type = upper(value);
        // Holds until the next code 0, so a code 2 counts as a reference only within such an
        // entity.
        refers_ = type == "INSERT" || type == "DIMENSION";
        if (type == "SECTION" || type == "ENDSEC" || type == "EOF") {
            closeBlock();
            section_ = Section::None;
            sectionNamed_ = type == "SECTION";
            return;
        }
        if (section_ == Section::Blocks && type == "BLOCK") {
            closeBlock();
            inBlock_ = true;
        }
    }
    // A group of 300 bytes counts as 24, one of 7 bytes as 7.
    const std::size_t counted = std::min(bytes, kDrawnGroupBytes);
    if (section_ == Section::Entities) {
        entities_.bytes += counted;
        if (refers_ && code == 2)
            entities_.inserts.push_back(upper(value));
    } else if (section_ == Section::Blocks && inBlock_) {
        block_.bytes += counted;
        if (code == 2 && !blockNamed_ && !refers_) {
            blockName_ = upper(value); // the BLOCK record's own name
            blockNamed_ = true;
        } else if (refers_ && code == 2) {
            block_.inserts.push_back(upper(value));
        }
        if (code == 0 && upper(value) == "ENDBLK")
            closeBlock();
    }
}

std::size_t DxfDrawnContent::bytes() const
{
    std::size_t total = entities_.bytes;
    std::set<std::string> reached;
    std::vector<std::string> next = entities_.inserts;
    while (!next.empty()) {
        const std::string name = std::move(next.back());
        next.pop_back();
        // A name already reached is skipped: ten inserts of a block add its bytes once, and blocks
        // that insert each other cannot keep the walk going.
        if (!reached.insert(name).second)
            continue;
        const auto found = blocks_.find(name);
        if (found == blocks_.end())
            continue;
        total += found->second.bytes;
        next.insert(next.end(), found->second.inserts.begin(), found->second.inserts.end());
    }
    return total;
}

} // namespace dxfwrap
