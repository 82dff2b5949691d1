#include "ui/operations/BasePathWgt.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/PathFactory.h"
#include "model/Paths.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "model/RotationV4DPath.h"
#include "model/TangentialCutPath.h"
#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "model/VCarvePath.h"
#include "model/VToolPath.h"
#include "project/ProjectManager.h"
#include "ui/operations/PathPanels.h"
#include "ui/operations/checks/MachineLimits.h"
#include "ui/operations/checks/OperationLimitChecks.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "ui/operations/panels/ZTravelFinding.h"
#include "ui/operations/rules/ToolRules.h"
#include "widgets/MyMessageBox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The tangential cut is laid out as a 2D contour.
PathType panelKind(PathType type)
{
    return type == PathType::TangentialCut ? PathType::Contour2D : type;
}

// The four-axis relief copies nothing through its depth and safe-position
// panels, and the laser kinds have none; they get no kind either.
bool copiesDepthAndSafePosition(PathType type)
{
    return type != PathType::Rotation4D && type != PathType::LaserImage &&
           type != PathType::LaserVector;
}

// The name without its tool-number prefix ("[T1]Pocket" -> "Pocket").
QString nameWithoutToolNumbers(const QString& name)
{
    const int bracket = name.indexOf(QLatin1Char(']'));
    return bracket < 0 ? name : name.mid(bracket + 1);
}

// The laser kinds have no cutters and the V-carve builds its own from its
// fields: their apply leaves the operation's cutters and name prefix alone.
bool appliesToolPanel(PathType type)
{
    return type != PathType::LaserImage && type != PathType::LaserVector &&
           type != PathType::VCarve;
}

// The class each kind's dialog edits; the tangential cut is edited as the
// 2D contour it is stored as.
template <typename T> bool is(const Paths& operation)
{
    return dynamic_cast<const T*>(&operation) != nullptr;
}
bool editsClass(PathType type, const Paths& operation)
{
    switch (type) {
    case PathType::Pocket2D:
        return is<Pocket2DPath>(operation);
    case PathType::Contour2D:
        return is<Contour2DPath>(operation);
    case PathType::Drill2D:
        return is<Drill2DPath>(operation);
    case PathType::LaserImage:
        return is<LaserImagePath>(operation);
    case PathType::LaserVector:
        return is<LaserVectorPath>(operation);
    case PathType::VCarve:
        return is<VCarvePath>(operation);
    case PathType::Relief3D:
        return is<Relief3DPath>(operation);
    case PathType::Pocket3D:
        return is<Pocket3DPath>(operation);
    case PathType::Contour3D:
        return is<Contour3DPath>(operation);
    case PathType::Thread2D:
        return is<Thread2DPath>(operation);
    case PathType::Drill3D:
        return is<Drill3DPath>(operation);
    case PathType::RotationRelief:
        return is<RotationReliefPath>(operation);
    case PathType::Thread3D:
        return is<Thread3DPath>(operation);
    case PathType::Chamfer2D:
        return is<Chamfer2DPath>(operation);
    case PathType::Chamfer3D:
        return is<Chamfer3DPath>(operation);
    case PathType::Rotation4D:
        return is<RotationV4DPath>(operation);
    case PathType::VTool:
        return is<VToolPath>(operation);
    case PathType::TangentialCut:
        return is<TangentialCutPath>(operation) || is<Contour2DPath>(operation);
    }
    return false;
}

// "[T" and the numbers of the cutters the name lists, then "]": every
// cutter for the list kinds, the first one otherwise.
QString toolPrefix(PathType type, const QList<Tool*>& tools)
{
    if (tools.isEmpty())
        return QString();
    QStringList numbers;
    for (const Tool* tool : tools) {
        numbers << QString::number(tool->getToolNumber());
        if (!isToolListKind(type))
            break;
    }
    return QStringLiteral("[T") + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString closeButtonName(PathType type)
{
    const bool second =
        type == PathType::Chamfer2D || type == PathType::Chamfer3D || type == PathType::Thread3D;
    return second ? QStringLiteral("pushButton_cancel_2") : QStringLiteral("pushButton_cancel");
}

} // namespace

BasePathWgt::BasePathWgt(PathType type, QWidget* parent) : QDialog(parent), type(type)
{
    // Hosted inside the Design page, never a window of its own.
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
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
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    calculateButton = new QPushButton(tr("Calculate"), this);
    calculateButton->setObjectName(QStringLiteral("btnMainCalculate"));
    calculateButton->setEnabled(false);
    buttons->addWidget(calculateButton);
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(closeButtonName(type));
    closeButton->setShortcut(QKeySequence(tr("Esc")));
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    if (copiesDepthAndSafePosition(type)) {
        depthWidget->setCurrentPathType(panelKind(type));
        safeWidget->setCurrentPathType(panelKind(type));
    }
    toolWidget->setCurrentPathType(panelKind(type));

    // Back from the title strip goes to the list, whatever is shown.
    connect(titleWidget, &PathTitleWidget::sigBackToPathList, this,
            &BasePathWgt::sltReturnPathList);
    connect(titleWidget, &PathTitleWidget::sigPathNameChanged, this,
            &BasePathWgt::sltPathNameChanged);
    connect(calculateButton, &QPushButton::clicked, this, &BasePathWgt::__calculate);
    connect(closeButton, &QPushButton::clicked, this, &BasePathWgt::sltReturnPathList);
    // The machine's Z travel, under End Depth while the user edits.
    watchZTravel(*depthWidget, *safeWidget,
                 [this] { return copiesDepthAndSafePosition(this->type) ? path : nullptr; });
}

bool BasePathWgt::canEdit(const Paths& operation) const
{
    return editsClass(type, operation);
}

void BasePathWgt::setPathInfo(Paths* shown)
{
    if (!shown) {
        path = nullptr;
    } else if (canEdit(*shown)) {
        path = shown;
        __load();
    } else if (shown->getType() == type) {
        // Of this kind but not editable here: keeping the old operation
        // would let Calculate rewrite it with what the page meant for this one.
        path = nullptr;
    }
    calculateButton->setEnabled(path != nullptr);
}

void BasePathWgt::__load()
{
    // The laser kinds carry no tool numbers: their whole name is the title.
    const QString name = path->getPathName();
    titleWidget->setTitle(
        appliesToolPanel(type) || type == PathType::VCarve ? nameWithoutToolNumbers(name) : name);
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

void BasePathWgt::sltPathNameChanged(const QString& title)
{
    if (!path)
        return;
    const QString name = path->getToolNumberStr() + title;
    path->setPathName(name);
    ProjectManager::getInstance().setCurPath(path);
    emit sigChangePathName(path->getId(), name);
}

void BasePathWgt::showKindTitle(const QString& title)
{
    titleWidget->setTitle(title);
}

void BasePathWgt::sltReturnPathList()
{
    leaving();
    close();
    emit sigBackToPathList(nullptr);
}

void BasePathWgt::reject()
{
    sltReturnPathList();
}

void BasePathWgt::closeEvent(QCloseEvent* event)
{
    // Not QDialog's handler: it would reject, and so leave, a second time.
    event->accept();
}

void BasePathWgt::keyPressEvent(QKeyEvent* event)
{
    // Enter confirms a field; it must not press whichever button QDialog
    // made the default (a panel's fold button, or Calculate).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    QDialog::keyPressEvent(event);
}

QStringList BasePathWgt::applyFindings() const
{
    QStringList findings = panelErrors(const_cast<BasePathWgt*>(this));
    if (!path)
        return findings;
    // The values about to be written, on a copy of the operation's own
    // class, so the operation itself stays as it is when they are refused.
    std::unique_ptr<Paths> probe = createPathForJson(path->toJson());
    if (probe) {
        probe->fromJson(path->toJson());
        if (copiesDepthAndSafePosition(type)) {
            depthWidget->setCurrentPathDepth(probe.get());
            safeWidget->setCurrentPathSafePosition(probe.get());
        }
        if (appliesToolPanel(type)) {
            probe->clearTools();
            probe->setTools(toolWidget->getToolList());
        }
        findings << checkOperationLimits(*probe, currentMachineLimits());
    }
    findings.removeDuplicates();
    return findings;
}

bool BasePathWgt::checkBeforeApply()
{
    const QStringList findings = applyFindings();
    if (findings.isEmpty())
        return true;
    MyMessageBox::warning(this, tr("Tips"),
                          tr("The operation cannot be calculated:") + QLatin1Char('\n') +
                              findings.join(QLatin1Char('\n')));
    return false;
}

void BasePathWgt::__calculate()
{
    if (!path || !acceptsToolValues() || !checkBeforeApply())
        return;
    if (appliesToolPanel(type)) {
        if (!toolWidget->commitToolNumbersOnGenerate(path))
            return;
        // One list per apply, taken after the numbers were settled, so the
        // name and the stored cutters agree; the old cutters are freed.
        const QList<Tool*> tools = toolWidget->getToolList();
        path->clearTools();
        path->setTools(tools);
        path->setType(type);
        path->setPathName(toolPrefix(type, tools) + titleWidget->getTitle());
    } else {
        path->setPathName(titleWidget->getTitle());
    }
    if (copiesDepthAndSafePosition(type)) {
        depthWidget->setCurrentPathDepth(path);
        safeWidget->setCurrentPathSafePosition(path);
    }
    storeKindFields(*path);
    Paths* shown = path;
    const int result = emit sigApplyPath(shown);
    applied(result);
    if (result == 0)
        emit sigBackToPathList(shown);
}
