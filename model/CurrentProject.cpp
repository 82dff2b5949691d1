/*
 * Holds one replaceable function that yields the project's coordinate systems and calls it anew on
 * each request, so no result is cached here.
 */
#include "model/CurrentProject.h"

namespace CurrentProject {

namespace {

Source& installedSource()
{
    static Source source;
    return source;
}

} // namespace

const CoordinateSystems& coordinateSystems()
{
    // An empty std::function tests false; calling it would throw.
    if (const Source& source = installedSource())
        return source();
    // Static because the caller receives a reference that must outlive this call.
    static const CoordinateSystems none;
    return none;
}

void setSource(Source source)
{
    installedSource() = std::move(source);
}

} // namespace CurrentProject
