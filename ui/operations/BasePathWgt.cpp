#include "ui/operations/BasePathWgt.h"

#include "model/Paths.h"
#include "ui/operations/PathPanels.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
    toolWidget = new PathToolWidget(this);
    toolWidget->setObjectName(QStringLiteral("widget_Tool"));
    layout->addWidget(toolWidget);
    depthWidget = new PathDepthWidget(this);
    depthWidget->setObjectName(QStringLiteral("widget_Depth"));
    layout->addWidget(depthWidget);
    safeWidget = new PathSafePositionWidget(this);
    safeWidget->setObjectName(QStringLiteral("widget_SafePosition"));
    layout->addWidget(safeWidget);
    calculateButton = new QPushButton(tr("Calculate"), this);
    calculateButton->setObjectName(QStringLiteral("btnMainCalculate"));
    layout->addWidget(calculateButton);
    layout->addStretch();

    depthWidget->setCurrentPathType(type);
    safeWidget->setCurrentPathType(type);

    // Back from the title strip goes to the list, whatever is shown.
    connect(titleWidget, &PathTitleWidget::sigBackToPathList, this,
            [this] { emit sigBackToPathList(nullptr); });
    connect(calculateButton, &QPushButton::clicked, this, &BasePathWgt::__calculate);
}

void BasePathWgt::setPathInfo(Paths* shown)
{
    path = shown;
    if (!path)
        return;
    titleWidget->setTitle(nameWithoutToolNumbers(path->getPathName()));
    depthWidget->getCurrentPathDepth(path);
    safeWidget->getCurrentPathSafePosition(path);
}

void BasePathWgt::__calculate()
{
    if (!path)
        return;
    depthWidget->setCurrentPathDepth(path);
    safeWidget->setCurrentPathSafePosition(path);
    emit sigApplyPath(path);
}
