#include "ui/schemes/SchemeStepWidget.h"

SchemeStepWidget::SchemeStepWidget(const SchemeStepConfig& config, QWidget* parent)
    : QWidget(parent), stepConfig(config), initialIds(config.initialMeshIds),
      initialCount(config.initialObjectCount)
{
}

bool SchemeStepWidget::matchesSchemePage(PathType type, bool finishing) const
{
    return stepConfig.pathType == type && stepConfig.finishing == finishing;
}

void SchemeStepWidget::setInitialSelectedMeshes(const std::vector<std::string>& ids, int count)
{
    initialIds = ids;
    initialCount = count;
}
