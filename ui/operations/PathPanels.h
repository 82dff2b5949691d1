#pragma once
// All parameter panels of the operation dialogs, for the code that builds
// the dialogs or looks for their panels.

#include "ui/operations/panels/FoldStatePanel.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathLayerStrategyWidget.h"
#include "ui/operations/panels/PathRampingStrategyWidget.h"
#include "ui/operations/panels/PathRetractStrategyWidget.h"
#include "ui/operations/panels/PathSafePositionWidget.h"
#include "ui/operations/panels/PathStrategyWidget.h"
#include "ui/operations/panels/PathThreadTypeWidget.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/operations/panels/PathToolWidget.h"
