#include "ui/operations/BasePathWgt.h"

#include "ui/operations/PathPanels.h"

#include <QVBoxLayout>

BasePathWgt::BasePathWgt(PathType type, QWidget* parent) : QWidget(parent), type(type)
{
    auto* layout = new QVBoxLayout(this);
    toolWidget = new PathToolWidget(this);
    toolWidget->setObjectName(QStringLiteral("wgtPathTool"));
    layout->addWidget(toolWidget);
    auto* depth = new PathDepthWidget(this);
    depth->setObjectName(QStringLiteral("wgtPathDepth"));
    layout->addWidget(depth);
    auto* safe = new PathSafePositionWidget(this);
    safe->setObjectName(QStringLiteral("wgtPathSafePosition"));
    layout->addWidget(safe);
}

void BasePathWgt::setPathInfo(Paths* shown)
{
    path = shown;
}
