#include "CurrentProject.h"

namespace CurrentProject {

namespace {

Source& installedSource()
{
    static Source source;
    return source;
}

} // namespace

ProjectInfo& info()
{
    if (const Source& source = installedSource())
        return source();
    static ProjectInfo fallback;
    return fallback;
}

void setSource(Source source)
{
    installedSource() = std::move(source);
}

} // namespace CurrentProject
