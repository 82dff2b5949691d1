#pragma once
// The openings of large and small holes that the scheme conversion found
// for a set of root objects, kept so that completing its contour
// operations later reuses them. Each entry remembers the input key of its
// objects: an entry whose objects changed since (or whose key could not be
// made) is not used.

#include <map>
#include <string>
#include <vector>

struct PreparedThroughContourAnalysis
{
    bool holeSetsConsistent = true;
    bool smallHoleContoursComplete = true;
    // Root object id to contour indices, ascending, no repeats.
    std::map<std::string, std::vector<int>> largeHoleContours;
    std::map<std::string, std::vector<int>> smallHoleContours;
    std::string inputKey;
};

class PreparedThroughContourAnalyses
{
public:
    using RootIds = std::vector<std::string>; // ascending, no repeats

    // The one the pocket-roughing members use.
    static PreparedThroughContourAnalyses& instance();

    // The entry of the roots when it was made from inputs with this key.
    const PreparedThroughContourAnalysis* find(const RootIds& roots,
                                               const std::string& inputKey) const;
    void store(const RootIds& roots, PreparedThroughContourAnalysis analysis);
    void clear();
    std::size_t size() const { return entries.size(); }

private:
    std::map<RootIds, PreparedThroughContourAnalysis> entries;
};
