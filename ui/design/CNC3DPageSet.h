#pragma once
// The 3D model scheme's page row after the setup page, brought in line
// with the pages its models call for: pages that fit are kept with their
// cards, in the new order; missing ones are made; the rest go.

#include "schemes/core/SchemeStepConfig.h"

#include <functional>
#include <vector>

class QStackedWidget;
class SchemeStepWidget;

namespace CNC3DPageSet {

// Makes a page for the configuration and appends it to the stack.
using MakePage = std::function<SchemeStepWidget*(const SchemeStepConfig& config)>;

// When pages 1 and up already match `configs` in order, nothing changes.
// Otherwise each page is reused for the first configuration still unfilled
// that it matches, page 0 is shown, the row is rebuilt in the order of
// `configs` (reused pages or new ones from `makePage`) without the stack
// signalling, and the pages left over are deleted later.
void align(QStackedWidget& pages, const std::vector<SchemeStepConfig>& configs,
           const MakePage& makePage);

} // namespace CNC3DPageSet
