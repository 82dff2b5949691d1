#include "ui/schemes/SchemeStepWidget.h"

SchemeStepWidget::SchemeStepWidget(const SchemeStepConfig& config, QWidget* parent)
    : QWidget(parent), stepConfig(config)
{
}

bool SchemeStepWidget::matchesSchemePage(PathType type, bool secondStage) const
{
    return stepConfig.pathType == type && stepConfig.secondStage == secondStage;
}

void SchemeStepWidget::setInitialSelectedMeshes(const std::vector<std::string>& ids, int count)
{
    initialIds = ids;
    initialCount = count;
}
