#include "toolpath/engine/SupportSplice.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace OffsetEngine {

namespace {

using Path = std::vector<PathVertex>;

struct Hits
{
    std::map<int, Path> runs;             // key -> replacement run
    std::map<int, std::vector<int>> ends; // key -> recorded entry and exit indices
    std::vector<int> keys;                // every key hit, in call order
};

double distanceXY(const PathVertex& a, const PathVertex& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Hits askSupports(const SupportList& supports, const Path& path, int passIndex)
{
    Hits hits;
    // A tab that answers true sets all three; they are not reset between tabs.
    int nearest = -1;
    int entry = -1;
    int exit = -1;
    Path out;
    for (const auto& tab : supports) {
        if (!tab)
            continue;
        out.clear();
        const bool hit = passIndex >= 0
                             ? tab->isIntersectYK(path, out, nearest, entry, exit, passIndex)
                             : tab->isIntersectNew(path, out, nearest, entry, exit);
        if (!hit || nearest < 0 || nearest >= static_cast<int>(path.size()))
            continue;
        hits.keys.push_back(nearest);
        auto stored = hits.runs.find(nearest);
        if (stored == hits.runs.end()) {
            hits.runs[nearest] = out;
        } else {
            Path& run = stored->second;
            if (run.empty() || out.empty())
                continue;
            // The new run goes on the side of the stored run its start is nearer to.
            if (distanceXY(out.front(), run.back()) >= distanceXY(out.front(), run.front()))
                run.insert(run.begin(), out.begin(), out.end());
            else
                run.insert(run.end(), out.begin(), out.end());
        }
        std::vector<int>& recorded = hits.ends[nearest];
        if (entry >= 0)
            recorded.push_back(entry);
        if (exit >= 0)
            recorded.push_back(exit);
    }
    return hits;
}

// Several recorded stretches of one key become one: the wrapping pairs'
// (largest start, smallest end) when any pair wraps, else the overall span.
void reduceEnds(std::vector<int>& values)
{
    if (values.size() < 3)
        return;
    bool wraps = false;
    int start = 0;
    int end = 0;
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        if (values[i] <= values[i + 1])
            continue;
        start = wraps ? std::max(start, values[i]) : values[i];
        end = wraps ? std::min(end, values[i + 1]) : values[i + 1];
        wraps = true;
    }
    if (!wraps) {
        start = *std::min_element(values.begin(), values.end());
        end = *std::max_element(values.begin(), values.end());
    }
    values = {start, end};
}

bool isClosed(const Path& path)
{
    if (path.size() < 2)
        return false;
    const PathVertex& a = path.front();
    const PathVertex& b = path.back();
    return std::abs(a.x - b.x) < 0.001 && std::abs(a.y - b.y) < 0.001 &&
           std::abs(a.z - b.z) < 0.001;
}

[[noreturn]] void refuse()
{
    throw std::runtime_error("Holding tabs could not be applied to a closed pass");
}

// The ring started at vertex r; the move kinds stay at their positions so
// the new first vertex opens the pass as the old one did.
Path rotate(const Path& path, int r)
{
    const bool closed = isClosed(path);
    const int m = closed ? static_cast<int>(path.size()) - 1 : static_cast<int>(path.size());
    if (r >= m)
        refuse();
    Path rotated(path.begin() + r, path.begin() + m);
    rotated.insert(rotated.end(), path.begin(), path.begin() + r);
    if (closed)
        rotated.push_back(rotated.front());
    if (rotated.size() == path.size())
        for (size_t k = 0; k < rotated.size(); ++k)
            rotated[k].moveKind = path[k].moveKind;
    return rotated;
}

Path splice(const Path& path, const Hits& hits, const std::vector<int>& keys)
{
    std::vector<int> ordered;
    for (const int key : keys)
        if (hits.ends.at(key).size() >= 2)
            ordered.push_back(key);
    std::sort(ordered.begin(), ordered.end(), [&hits](int a, int b) {
        const std::vector<int>& x = hits.ends.at(a);
        const std::vector<int>& y = hits.ends.at(b);
        return x[0] < y[0] || (x[0] == y[0] && x[1] < y[1]);
    });

    const int count = static_cast<int>(path.size());
    Path result;
    int cursor = 0;
    for (const int key : ordered) {
        const int s = hits.ends.at(key)[0];
        const int e = hits.ends.at(key)[1];
        if (cursor <= s && s < count)
            result.insert(result.end(), path.begin() + cursor, path.begin() + s + 1);
        const Path& run = hits.runs.at(key);
        result.insert(result.end(), run.begin(), run.end());
        cursor = e;
    }
    if (cursor < count)
        result.insert(result.end(), path.begin() + cursor, path.end());
    return result.empty() ? path : result;
}

} // namespace

std::vector<PathVertex> applySupports(const SupportList& supports,
                                      const std::vector<PathVertex>& input, int passIndex,
                                      int depth)
{
    Path path = input;
    // Each round that meets a stretch across the ring's start rotates the
    // ring to begin at that stretch's end and asks the tabs again.
    for (int round = depth;; ++round) {
        if (path.empty())
            return path;
        Hits hits = askSupports(supports, path, passIndex);
        if (hits.runs.empty())
            return path;
        std::vector<int> keys = hits.keys;
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (auto& entry : hits.ends)
            reduceEnds(entry.second);

        int wrapEnd = -1;
        for (const int key : keys) {
            const std::vector<int>& ends = hits.ends[key];
            if (ends.size() == 2 && ends[0] > ends[1]) {
                const int end = std::max(ends[1], 1);
                wrapEnd = wrapEnd < 0 ? end : std::min(wrapEnd, end);
            }
        }
        if (wrapEnd < 0)
            return splice(path, hits, keys);
        if (round >= kMaxSupportRotations || wrapEnd >= static_cast<int>(path.size()))
            refuse();
        path = rotate(path, wrapEnd);
    }
}

} // namespace OffsetEngine
