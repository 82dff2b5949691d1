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
#include "ui/operations/checks/SafeHeights.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "ui/operations/panels/ZTravelFinding.h"
#include "ui/operations/rules/ToolRules.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QCloseEvent>
#include <QEvent>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPushButton>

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

// The laser, relief and rotary dialogs start with no operation: they show
// nothing of a kind's defaults before the page hands one in.
bool startsWithDefaults(PathType type)
{
    switch (type) {
    case PathType::LaserImage:
    case PathType::LaserVector:
    case PathType::Relief3D:
    case PathType::RotationRelief:
    case PathType::Rotation4D:
        return false;
    default:
        return true;
    }
}

// An operation of the dialog's class with its kind set, not yet filled.
std::unique_ptr<Paths> freshOperation(PathType type)
{
    QJsonObject object;
    object.insert(QStringLiteral("type"), static_cast<int>(type));
    std::unique_ptr<Paths> fresh = createPathForJson(object);
    if (fresh)
        fresh->setType(type);
    return fresh;
}

} // namespace

BasePathWgt::BasePathWgt(PathType type, QWidget* parent) : QDialog(parent), type(type)
{
}

BasePathWgt::~BasePathWgt()
{
    // The panels, children of the dialog, go after the defaults it held: no
    // signal they send on their way out may reach that operation.
    path = nullptr;
}

void BasePathWgt::adoptForm(const Form& parts)
{
    form = parts;
    // Hosted inside the Design page, never a window of its own.
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    hide();
    if (copiesDepthAndSafePosition(type)) {
        if (form.depth)
            form.depth->setCurrentPathType(panelKind(type));
        if (form.safePosition)
            form.safePosition->setCurrentPathType(panelKind(type));
    }
    if (form.tool)
        form.tool->setCurrentPathType(panelKind(type));
    if (form.strategy)
        form.strategy->setCurrentPathType(panelKind(type), form.strategyVariant);
    form.calculate->setEnabled(false);
    reset();

    // The kind's defaults fill the panels until the page hands in the real
    // operation; without a defaults file the dialog holds none.
    if (startsWithDefaults(type))
        defaults = freshOperation(type);
    if (defaults && defaults->loadJsonFile(QString())) {
        defaults->setType(type); // whatever kind the file claims
        setPathInfo(defaults.get());
    } else {
        defaults.reset();
    }

    // Back from the title strip goes to the list, whatever is shown.
    if (form.title) {
        connect(form.title, &PathTitleWidget::sigBackToPathList, this,
                [this] { sltReturnPathList(Exit::BackButton); });
        connect(form.title, &PathTitleWidget::sigPathNameChanged, this,
                &BasePathWgt::sltPathNameChanged);
    }
    connect(form.calculate, &QPushButton::clicked, this, &BasePathWgt::__calculate);
    connect(form.close, &QPushButton::clicked, this,
            [this] { sltReturnPathList(Exit::CloseButton); });
    // The machine's Z travel, under End Depth while the user edits.
    if (form.depth && form.safePosition)
        watchZTravel(*form.depth, *form.safePosition,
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
    form.calculate->setEnabled(path != nullptr);
}

void BasePathWgt::__load()
{
    if (Paths* shownInScene = sceneOperation())
        loading(*shownInScene);
    // The laser kinds carry no tool numbers: their whole name is the title.
    const QString name = path->getPathName();
    if (form.title)
        form.title->setTitle(appliesToolPanel(type) ? nameWithoutToolNumbers(name) : name);
    if (form.tool) {
        if (isToolListKind(type))
            form.tool->setCurrentToolList(path->getTools(), path);
        else
            form.tool->setCurrentTool(path->getTools().value(0), path);
    }
    if (form.strategy)
        form.strategy->getCurrentPathStrategy(path);
    if (!copiesDepthAndSafePosition(type) || !form.depth || !form.safePosition)
        return;
    form.depth->getCurrentPathDepth(path);
    form.safePosition->getCurrentPathSafePosition(path);
    form.depth->setEndDepthFinding(zTravelFinding(*path, *form.depth, *form.safePosition));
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
    if (form.title)
        form.title->setTitle(title);
}

void BasePathWgt::sltReturnPathList(Exit exit)
{
    leaving();
    if (announcesBeforeClosing(exit)) {
        emit sigBackToPathList(nullptr);
        close();
        return;
    }
    close();
    emit sigBackToPathList(nullptr);
}

Paths* BasePathWgt::sceneOperation() const
{
    return path == defaults.get() ? nullptr : path;
}

void BasePathWgt::Quit()
{
    sltReturnPathList(Exit::CloseButton);
}

void BasePathWgt::reject()
{
    sltReturnPathList(Exit::CloseButton);
}

void BasePathWgt::showEvent(QShowEvent* /*event*/)
{
    shown = true;
}

void BasePathWgt::closeEvent(QCloseEvent* event)
{
    // Not QDialog's handler: it would reject, and so leave, a second time.
    // Dialogs that change the scene while open undo it in their own hook.
    shown = false;
    event->accept();
}

void BasePathWgt::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && form.retranslate)
        form.retranslate();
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
    if (std::unique_ptr<Paths> probe = typedOperation()) {
        const MachineLimits limits = currentMachineLimits();
        findings << checkOperationLimits(*probe, limits);
        findings << safeheights::findings(*probe, limits.fourAxis);
    }
    findings.removeDuplicates();
    return findings;
}

std::unique_ptr<Paths> BasePathWgt::typedOperation() const
{
    if (!path)
        return nullptr;
    // The values about to be written, on a copy of the operation's own
    // class, so the operation itself stays as it is when they are refused.
    std::unique_ptr<Paths> probe = createPathForJson(path->toJson());
    if (!probe)
        return nullptr;
    probe->fromJson(path->toJson());
    storePanels(*probe);
    if (appliesToolPanel(type) && form.tool) {
        probe->clearTools();
        probe->setTools(form.tool->getToolList());
    }
    storeForCheck(*probe);
    return probe;
}

bool BasePathWgt::confirmHeights()
{
    const std::unique_ptr<Paths> probe = typedOperation();
    const QString question =
        probe ? safeheights::retractAboveClearance(
                    *probe, ProjectManager::getInstance().getProjectInfo().b4DType)
              : QString();
    if (question.isEmpty())
        return true;
    MyMessageBox box(MyMessageBox::Question, tr("Tips"), question, QMessageBox::NoButton, this);
    QPushButton* goOn = box.addButton(tr("Calculate"), MyMessageBox::AcceptRole);
    box.addButton(tr("Cancel"), MyMessageBox::RejectRole);
    ModalSeam::execBox(box, box.modalRecord());
    return box.clickedButton() == goOn;
}

void BasePathWgt::storePanels(Paths& operation) const
{
    if (!copiesDepthAndSafePosition(type))
        return;
    if (form.depth)
        form.depth->setCurrentPathDepth(&operation);
    if (form.safePosition)
        form.safePosition->setCurrentPathSafePosition(&operation);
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

bool BasePathWgt::keepTypedValues()
{
    Paths* operation = sceneOperation();
    if (!operation || !applyFindings().isEmpty())
        return false;
    const QJsonObject before = operation->toJson();
    // The cutter chosen and its values typed (a thread's size and pitch)
    // count among what was typed; numbers other operations hold stay.
    if (appliesToolPanel(type) && form.tool && form.tool->commitToolNumbersQuietly(operation)) {
        const QList<Tool*> tools = form.tool->getToolList();
        operation->clearTools();
        operation->setTools(tools);
        operation->setPathName(toolPrefix(type, tools) +
                               (form.title ? form.title->getTitle() : QString()));
    }
    storePanels(*operation);
    storeKindFields(*operation);
    if (form.strategy)
        form.strategy->setCurrentPathStrategy(operation);
    if (operation->toJson() == before)
        return false;
    operation->setPathState(PathState::None);
    ProjectManager::getInstance().setIsProjectChanged(true);
    return true;
}

void BasePathWgt::__calculate()
{
    if (!path || !acceptsToolValues() || !checkBeforeApply() || !confirmHeights())
        return;
    storeBeforeToolCommit(*path);
    if (appliesToolPanel(type) && form.tool) {
        if (!form.tool->commitToolNumbersOnGenerate(path))
            return;
        // One list per apply, taken after the numbers were settled, so the
        // name and the stored cutters agree; the old cutters are freed.
        const QList<Tool*> tools = form.tool->getToolList();
        path->clearTools();
        path->setTools(tools);
        path->setType(type);
        path->setPathName(toolPrefix(type, tools) + form.title->getTitle());
    } else if (form.title) {
        path->setPathName(form.title->getTitle());
    }
    storePanels(*path);
    storeKindFields(*path);
    if (form.strategy)
        form.strategy->setCurrentPathStrategy(path);
    Paths* shown = path;
    const int result = emit sigApplyPath(shown);
    applied(result);
    if (result == 0)
        emit sigBackToPathList(shown);
}
