#include "cad/step/selection/TopShadingSourceShapes.h"

#include "cad/step/StepReader.h"

#include <BRepBuilderAPI_Copy.hxx>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <mutex>
#include <string_view>

namespace StepFaceSelection {

namespace {

// A few models: a session shades the ones it works on in turn.
constexpr std::size_t kKeptSources = 4;

// The file's length and a hash of its bytes: a model written again within
// the file system's time-stamp granularity is still told apart, and
// reading the bytes takes a few milliseconds where parsing them takes
// hundreds.
struct SourceStamp
{
    std::uintmax_t size = 0;
    std::size_t hash = 0;

    bool operator==(const SourceStamp& o) const { return size == o.size && hash == o.hash; }
};

struct KeptSource
{
    std::string path;
    SourceStamp stamp;
    TopoDS_Shape shape; // as read, never meshed
};

struct SourceKeep
{
    std::mutex mutex;
    std::list<KeptSource> sources; // most recently used first
    std::size_t reads = 0;
};

SourceKeep& keep()
{
    static SourceKeep k;
    return k;
}

// False when the file cannot be read (nothing is kept then).
bool stampOf(const std::string& path, SourceStamp& stamp)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    stamp.size = bytes.size();
    stamp.hash = std::hash<std::string_view>{}(bytes);
    return true;
}

TopoDS_Shape unmeshedCopy(const TopoDS_Shape& shape)
{
    return BRepBuilderAPI_Copy(shape, Standard_True, Standard_False).Shape();
}

} // namespace

TopoDS_Shape topShadingSourceShape(const std::string& path)
{
    SourceKeep& k = keep();
    SourceStamp before;
    const bool stamped = stampOf(path, before);
    {
        const std::lock_guard<std::mutex> lock(k.mutex);
        for (auto it = k.sources.begin(); it != k.sources.end(); ++it) {
            if (it->path != path)
                continue;
            if (stamped && it->stamp == before) {
                k.sources.splice(k.sources.begin(), k.sources, it);
                return unmeshedCopy(it->shape);
            }
            k.sources.erase(it);
            break;
        }
        ++k.reads;
    }
    TopoDS_Shape shape = readStepShape(path);
    // Kept only when the file did not change while it was read.
    SourceStamp after;
    if (stamped && stampOf(path, after) && after == before) {
        const std::lock_guard<std::mutex> lock(k.mutex);
        for (auto it = k.sources.begin(); it != k.sources.end(); ++it)
            if (it->path == path) {
                k.sources.erase(it);
                break;
            }
        k.sources.push_front({path, before, shape});
        if (k.sources.size() > kKeptSources)
            k.sources.pop_back();
        return unmeshedCopy(shape);
    }
    return shape;
}

std::size_t topShadingSourceReads()
{
    SourceKeep& k = keep();
    const std::lock_guard<std::mutex> lock(k.mutex);
    return k.reads;
}

} // namespace StepFaceSelection
