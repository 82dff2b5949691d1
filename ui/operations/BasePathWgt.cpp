#include "ui/operations/BasePathWgt.h"

#include "model/Paths.h"
#include "ui/operations/PathPanels.h"
#include "ui/operations/panels/ZTravelFinding.h"
#include "ui/operations/rules/ToolRules.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The tangential cut is laid out as a 2D contour.
PathType panelKind(PathType type)
{
    return type == PathType::TangentialCut ? PathType::Contour2D : type;
}

// The four-axis relief copies nothing through its depth and safe-position
// panels; they get no kind either.
bool copiesDepthAndSafePosition(PathType type)
{
    return type != PathType::Rotation4D;
}

// The name without its tool-number prefix ("[T1]Pocket" -> "Pocket").
QString nameWithoutToolNumbers(const QString& name)
{
    const int bracket = name.indexOf(QLatin1Char(']'));
    return bracket < 0 ? name : name.mid(bracket + 1);
}

} // namespace

BasePathWgt::BasePathWgt(PathType type, QWidget* parent) : QWidget(parent), type(type)
{
    auto* layout = new QVBoxLayout(this);
    titleWidget = new PathTitleWidget(this);
    titleWidget->setObjectName(QStringLiteral("widget_Title"));
    layout->addWidget(titleWidget);
    // The dialogs' panel order: depth, safe position, then the cutters.
    depthWidget = new PathDepthWidget(this);
    depthWidget->setObjectName(QStringLiteral("widget_Depth"));
    layout->addWidget(depthWidget);
    safeWidget = new PathSafePositionWidget(this);
    safeWidget->setObjectName(QStringLiteral("widget_SafePosition"));
    layout->addWidget(safeWidget);
    toolWidget = new PathToolWidget(this);
    toolWidget->setObjectName(QStringLiteral("widget_Tool"));
    layout->addWidget(toolWidget);
    calculateButton = new QPushButton(tr("Calculate"), this);
    calculateButton->setObjectName(QStringLiteral("btnMainCalculate"));
    layout->addWidget(calculateButton);
    layout->addStretch();

    if (copiesDepthAndSafePosition(type)) {
        depthWidget->setCurrentPathType(panelKind(type));
        safeWidget->setCurrentPathType(panelKind(type));
    }
    toolWidget->setCurrentPathType(panelKind(type));

    // Back from the title strip goes to the list, whatever is shown.
    connect(titleWidget, &PathTitleWidget::sigBackToPathList, this,
            [this] { emit sigBackToPathList(nullptr); });
    connect(calculateButton, &QPushButton::clicked, this, &BasePathWgt::__calculate);
    // The machine's Z travel, under End Depth while the user edits.
    watchZTravel(*depthWidget, *safeWidget,
                 [this] { return copiesDepthAndSafePosition(this->type) ? path : nullptr; });
}

void BasePathWgt::setPathInfo(Paths* shown)
{
    path = shown;
    if (!path)
        return;
    titleWidget->setTitle(nameWithoutToolNumbers(path->getPathName()));
    if (isToolListKind(type))
        toolWidget->setCurrentToolList(path->getTools(), path);
    else
        toolWidget->setCurrentTool(path->getTools().value(0), path);
    if (!copiesDepthAndSafePosition(type))
        return;
    depthWidget->getCurrentPathDepth(path);
    safeWidget->getCurrentPathSafePosition(path);
    depthWidget->setEndDepthFinding(zTravelFinding(*path, *depthWidget, *safeWidget));
}

void BasePathWgt::__calculate()
{
    if (!path)
        return;
    if (copiesDepthAndSafePosition(type)) {
        depthWidget->setCurrentPathDepth(path);
        safeWidget->setCurrentPathSafePosition(path);
    }
    emit sigApplyPath(path);
}
