// The drawn edits' count: every change of a drawn field after the count
// was seen moves it, and nothing else does (a read, the same value written
// again, an element read through a changeable array).
#include "render/core/DrawnEdits.h"
#include "render/core/DrawnValue.h"
#include "render/core/Geometry.h"
#include "render/core/IndexValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

// A field of each kind, as a node or geometry holds them.
struct Fields
{
    // The cases depend on these starting values: writing false to the flag is a change because it
    // starts true, and writing 1 to the kind is none because it already holds 1.
    DrawnValue<bool> visible = true;
    DrawnValue<int> kind = 1;
    DrawnValue<const int*> object = nullptr;
    DrawnMatrix matrix{1.0f};
    DrawnVector<int> list{1, 2, 3};
    IndexValues indices{0, 1, 2};
    Geometry geometry;
};

struct Case
{
    const char* label;
    std::function<void(Fields&)> act;
};

// The fields must be built before this is called, since making a drawn field moves the count by
// itself. Only what act does between the sight and the second reading is measured.
bool movesTheCount(Fields& fields, const std::function<void(Fields&)>& act)
{
    // see() rather than now(): the promise that an edit moves the count holds for edits made after
    // it was seen.
    const std::uint64_t seen = drawn_edits::see();
    act(fields);
    return drawn_edits::now() != seen;
}

// Only the address is used, as a pointer that differs from the initial null; the value is not
// read.
const int kOther = 7;

} // namespace

TEST(DrawnEdits, EveryChangeOfADrawnFieldMovesTheCount)
{
    // A change here does not have to alter an element: reserving room and merely calling
    // mutableElements() count as well, and so does constructing a new field that belongs to no
    // Fields object.
    const Case changes[] = {
        {"a flag", [](Fields& f) { f.visible = false; }},
        {"a kind", [](Fields& f) { f.kind = 2; }},
        {"an object", [](Fields& f) { f.object = &kOther; }},
        {"a matrix",
         [](Fields& f) {
             // glm matrices are indexed by column first, so this is a translation by 1 along x,
             // enough to differ from the identity the field starts with.
             glm::mat4 moved(1.0f);
             moved[3][0] = 1.0f;
             f.matrix = moved;
         }},
        {"an array grown", [](Fields& f) { f.list.push_back(4); }},
        {"an array cut", [](Fields& f) { f.list.pop_back(); }},
        {"an array emptied", [](Fields& f) { f.list.clear(); }},
        {"an array resized", [](Fields& f) { f.list.resize(10); }},
        {"an array given room", [](Fields& f) { f.list.reserve(100); }},
        {"an array replaced", [](Fields& f) { f.list = std::vector<int>{4}; }},
        {"an array inserted into", [](Fields& f) { f.list.insert(f.list.begin(), 0); }},
        {"an array erased from", [](Fields& f) { f.list.erase(f.list.begin()); }},
        {"an array swapped",
         [](Fields& f) {
             std::vector<int> other{9};
             f.list.swap(other);
         }},
        {"an array taken to fill", [](Fields& f) { f.list.mutableElements(); }},
        {"indices grown", [](Fields& f) { f.indices.push_back(3); }},
        {"indices made a sequence", [](Fields& f) { f.indices.fillSequence(8); }},
        {"indices replaced",
         [](Fields& f) {
             f.indices = std::vector<std::uint32_t>{2, 1};
         }},
        {"indices emptied", [](Fields& f) { f.indices.clear(); }},
        {"points grown", [](Fields& f) { f.geometry.position.data.push_back(glm::vec3(1.0f)); }},
        {"a geometry filled", [](Fields& f) { f.geometry.generate(false, false); }},
        {"a draw mode", [](Fields& f) { f.geometry.drawMode = Geometry::kLines; }},
        {"a field made", [](Fields&) { DrawnValue<bool> made(true); }},
    };
    for (const Case& change : changes) {
        // Fresh fields for each case, so that one edit cannot turn the next into a write of the
        // same value.
        Fields fields;
        EXPECT_TRUE(movesTheCount(fields, change.act)) << change.label;
    }
}

TEST(DrawnEdits, ReadsAndTheSameValueAgainLeaveTheCount)
{
    const Case keeps[] = {
        {"a flag read and written again", [](Fields& f) { f.visible = bool(f.visible); }},
        {"a kind written again", [](Fields& f) { f.kind = 1; }},
        {"an object written again", [](Fields& f) { f.object = nullptr; }},
        {"a matrix written again", [](Fields& f) { f.matrix = glm::mat4(1.0f); }},
        {"a matrix read",
         [](Fields& f) {
             // volatile keeps the compiler from dropping a read whose result is unused.
             volatile float x = f.matrix[3][0];
             (void)x;
         }},
        {"array elements read and written in place",
         [](Fields& f) {
             int sum = 0;
             for (int& value : f.list)
                 sum += value;
             // The first element really changes here, from 1 to 6, yet the count stays: writes
             // through operator[] or a loop reference are not counted, whereas taking the array
             // with mutableElements() is.
             f.list[0] = sum;
         }},
        {"index elements read through a changeable array",
         [](Fields& f) {
             std::uint32_t sum = 0;
             for (std::size_t k = 0; k < f.indices.size(); ++k)
                 sum += f.indices[k];
             // Same rule for indices: element 0 goes from 0 to 3 without moving the count.
             f.indices[0] = sum;
         }},
        {"points read",
         [](Fields& f) {
             volatile std::size_t n = f.geometry.position.data.size();
             (void)n;
         }},
    };
    for (const Case& keep : keeps) {
        Fields fields;
        EXPECT_FALSE(movesTheCount(fields, keep.act)) << keep.label;
    }
}

// Whoever saw the count, and when, sees it moved by any edit after that,
// however many others saw it and edited between.
TEST(DrawnEdits, AnEditAfterAnySightMovesTheCountForIt)
{
    // A fixed seed gives the same mix of sights and edits on every run.
    std::mt19937 random(5);
    DrawnValue<int> field = 0;
    std::vector<std::uint64_t> sights;
    std::vector<bool> editedSince;
    for (int step = 0; step < 2000; ++step) {
        if (random() % 3 == 0) {
            sights.push_back(drawn_edits::see());
            editedSince.push_back(false);
        } else {
            // Adding 1 makes every write a different value, so each one is a true edit and marks
            // all sights taken so far as outdated.
            field = field + 1;
            std::fill(editedSince.begin(), editedSince.end(), true);
        }
        // Old sights are checked again at every step, so the count may never come back to a value
        // seen before an edit. Two sights with no edit between them must both still match, and the
        // next edit must outdate both.
        for (std::size_t s = 0; s < sights.size(); ++s)
            ASSERT_EQ(drawn_edits::now() != sights[s], bool(editedSince[s])) << step;
    }
}
