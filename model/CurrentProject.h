#pragma once
// The open project's record as the operation model reaches it. The project
// manager, which sits above the model, installs itself as the source; until
// then the model keeps an empty record of its own.

#include "ProjectInfo.h"

#include <functional>

namespace CurrentProject {

using Source = std::function<ProjectInfo&()>;

ProjectInfo& info();
// An empty source goes back to the model's own record.
void setSource(Source source);

} // namespace CurrentProject
