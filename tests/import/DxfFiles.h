/*
 * Builds drawings from the inside out by joining strings: pairs become entities, entities go into
 * blocks and sections, and the end marker closes the whole. The fixture writes the finished text
 * to a file and constructs a reader on it, whose geometries the tests then filter and compare. The
 * builders pass on what they are given, so the caller must nest the parts properly and use one
 * name for a block and its inserts.
 */
#pragma once
// DXF drawings written as group-code text for the reader tests, and a
// fixture that reads one through dimeDXFReader.

#include "tests/import/ImportFiles.h"

#include "geometry/FileHelper.h"
#include "import/dxf/DxfReader.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace importtest {

// Group-code pairs, one a line each.
inline std::string codes(std::initializer_list<std::pair<int, std::string>> pairs)
{
    // {8, "0"} becomes "8\n0\n". The trailing newline lets fragments be joined with a plain +.
    std::string s;
    for (const auto& [code, value] : pairs)
        s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

inline std::string lineEntity(const char* layer, const char* x0, const char* y0, const char* x1,
                              const char* y1)
{
    return codes(
        {{0, "LINE"}, {8, layer}, {10, x0}, {20, y0}, {30, "0"}, {11, x1}, {21, y1}, {31, "0"}});
}

inline std::string section(const char* name, const std::string& body)
{
    return codes({{0, "SECTION"}, {2, name}}) + body + codes({{0, "ENDSEC"}});
}

inline std::string drawing(const std::string& sections)
{
    return sections + codes({{0, "EOF"}});
}

inline std::string block(const char* name, const std::string& body)
{
    // The base point is the origin, so an insert's position is where the block's own (0, 0) lands.
    return codes({{0, "BLOCK"},
                  {8, "0"},
                  {2, name},
                  {70, "0"},
                  {10, "0"},
                  {20, "0"},
                  {30, "0"},
                  {3, name}}) +
           body + codes({{0, "ENDBLK"}, {8, "0"}});
}

inline std::string insert(const char* blockName, const char* layer, const char* x, const char* y,
                          const char* rotation, const char* extrusionZ = "1",
                          const char* scale = "1")
{
    // `scale` serves both X and Y.
    return codes({{0, "INSERT"},
                  {8, layer},
                  {2, blockName},
                  {10, x},
                  {20, y},
                  {30, "0"},
                  {41, scale},
                  {42, scale},
                  {50, rotation},
                  {210, "0"},
                  {220, "0"},
                  {230, extrusionZ}});
}

class DxfReaderFixture : public ImportFolder
{
protected:
    // Exceptions from the reader's constructor reach the caller, which refusal tests rely on.
    std::unique_ptr<dimeDXFReader> read(const std::string& text)
    {
        return std::make_unique<dimeDXFReader>(Utility::utf8ToWstring(write("drawing.dxf", text)));
    }
    // The pointers belong to `reader`, which must outlive them. Records of MergedType are left out
    // and the rest keep their order.
    static std::vector<const dxfwrap::Geometry2D*> live(const dimeDXFReader& reader)
    {
        std::vector<const dxfwrap::Geometry2D*> out;
        for (const auto& g : reader.geometries)
            if (g->type != dxfwrap::MergedType)
                out.push_back(g.get());
        return out;
    }
    static void expectPoints(const std::vector<glm::vec2>& actual,
                             const std::vector<glm::vec2>& expected)
    {
        // Guards the indexing below; on failure it leaves just this helper and the calling test
        // runs on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << i;
        }
    }
};

} // namespace importtest
