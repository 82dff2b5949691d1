#include "ui/design/OperationCalculation.h"

#include "ui/design/ReliefLeftStanding.h"
#include "ui/operations/checks/CutterReach.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Coordinates.h"
#include "model/CutterChoice.h"
#include "model/Depth.h"
#include "model/DepthMarks.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "model/RotationV4DPath.h"
#include "model/TangentialCutPath.h"
#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "model/VToolPath.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/gcode/ProgramCuts.h"
#include "toolpath/special/ThreadFit.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/FaceDepthMeasures.h"
#include "ui/design/FlatFaceEdges.h"
#include "ui/design/GenerationGate.h"
#include "ui/design/MeasuredDepthLimit.h"
#include "ui/design/OperationWarnings.h"
#include "ui/design/PocketReach.h"
#include "ui/design/ThreadPilotHole.h"
#include "ui/operations/checks/CutterReach.h"
#include "ui/operations/checks/MachineLimits.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Application.h"
#include "workspace/CarveDepthStop.h"
#include "workspace/Interaction.h"
#include "workspace/OutlinesFollowModel.h"
#include "workspace/StepFaceLoan.h"
#include "workspace/ToolpathDepths.h"

#include <QLocale>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <typeinfo>

namespace {

constexpr int kTabsNone = 0;
constexpr int kTabsAuto = 1;
// The generator found no contour to work on: the contours stay shown so
// that the user sees what is missing.
constexpr int kNoContourCode = -6;

void warnCalculation(QWidget* parent, const QString& title, const QString& text)
{
    MyMessageBox::warning(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool contains(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Automatic tabs are placed afresh, "none" removes them, hand-placed tabs
// stay as they are.
template <class Op> void prepareHoldingTabs(Interaction& facade, Op& op)
{
    const int mode = static_cast<int>(op.getTab().getSupportTabs());
    if (mode != kTabsAuto && mode != kTabsNone)
        return;
    facade.clearSupportFromMeshes(&op);
    op.setSupportMeshesuuid({});
    QList<support> supports;
    if (mode == kTabsAuto) {
        const Tab tab = op.getTab();
        facade.addSupportToMeshesAuto(
            kTabsAuto, facade.getMeshesByIds(op.getSelectedMeshesUuid()),
            static_cast<int>(tab.getTabsShape()), static_cast<int>(tab.getTabsLayout()),
            static_cast<float>(tab.getTabsDistance()), static_cast<float>(tab.tabsAutoNums),
            static_cast<float>(tab.getTabsWidth()), static_cast<float>(tab.getTabsHeight()),
            supports);
    }
    op.setSupportList(supports);
}

void showChosen(Interaction& facade, const std::vector<std::string>& ids)
{
    for (const std::string& id : ids)
        facade.showOrhideToolPath(id, true, 0);
}

// Chosen ids that are contour meshes of the operation are hidden again.
void hideChosenContours(Interaction& facade, const std::vector<std::string>& chosen,
                        const std::vector<std::string>& contours)
{
    for (const std::string& id : chosen)
        if (contains(contours, id))
            facade.showOrhideToolPath(id, false, 0);
}

// A measured depth no deeper than `limit`; the not-set mark of differing
// faces stays, for the refusal that follows.
double limitedMeasure(double measured, double limit)
{
    return isDepthNotSet(measured) ? measured : std::min(measured, limit);
}

template <class Op> Op* as(Paths* path)
{
    return dynamic_cast<Op*>(path);
}

// Why a chamfer face is left: its cone's angle and the cutter's differ.
QString chamferAngleMismatchText(const Chamfer3DPath& op)
{
    const Tool* tool = op.getTools().isEmpty() ? nullptr : op.getTools().first();
    const PathGenerator* generator =
        Application::this_instance ? Application::this_instance->pathGenerator.get() : nullptr;
    const double face = generator ? generator->chamferFaceAngle : 0.0;
    const double cutter = !tool ? 0.0
                          : isToolType(tool->getToolType(), ToolType::VBit)
                              ? tool->getAngle()
                              : 2.0 * tool->getHalfAngle();
    return CutterPathDesignArea::tr(
               "The chosen chamfer face lies at %1\u00b0 (the angle of the cone its faces make) "
               "and the cutter %2 at %3\u00b0: a chamfer face is cut only by a cutter of its own "
               "angle, so no toolpath was made. Choose a cutter of %1\u00b0 for it.")
        .arg(QLocale().toString(face, 'f', 1), tool ? tool->getToolName() : QString(),
             QLocale().toString(cutter, 'f', 1));
}

} // namespace

double OperationCalculation::measuredWithinStock(double measured)
{
    double bottom = 0.0;
    if (!MeasuredDepthLimit::stockBottomDepth(*m_facade, bottom))
        return measured;
    QString note;
    const double depth = MeasuredDepthLimit::withinStock(measured, bottom, &note);
    if (!note.isEmpty())
        warnCalculation(m_parent, CutterPathDesignArea::tr("Warning"), note);
    return depth;
}

double OperationCalculation::faceDepthLimit(const std::vector<glm::AABB>& boxes)
{
    constexpr double kUnlimited = std::numeric_limits<double>::infinity();
    double bottom = 0.0;
    if (boxes.empty() || !MeasuredDepthLimit::stockBottomDepth(*m_facade, bottom))
        return kUnlimited;
    double deepest = -kUnlimited;
    for (const glm::AABB& box : boxes)
        deepest = std::max(deepest, -static_cast<double>(box.min.z));
    QString note;
    MeasuredDepthLimit::withinStock(deepest, bottom, &note);
    if (!note.isEmpty())
        warnCalculation(m_parent, CutterPathDesignArea::tr("Warning"), note);
    return bottom;
}

int OperationCalculation::calculate(Paths* path)
{
    if (!path || !m_facade)
        return -1;
    // A finding belongs to the toolpath it was made of.
    path->setPartCollision(QString());
    path->setLeftStanding(QString());
    path->setVerdictLeft(QString());
    path->setVerdictNote(QString());
    try {
        const int result = generate(path);
        // A failure says why, whatever the generator's code; a four-axis
        // operation's pipeline shows its own findings, and a rotary class it
        // does not compute fails silently as it always has.
        if (result != 0 && !m_refused && path->getType() != PathType::Rotation4D)
            refuse(CutterPathDesignArea::tr("The toolpath generator stopped without giving a "
                                            "reason (its code %1). Check the cutter, the chosen "
                                            "objects and the depths on the operation's card, "
                                            "then calculate again.")
                       .arg(result));
        if (result != 0)
            return result;
        if (refusedByDeepestCut(path))
            return -1;
        // A toolpath the job export would refuse (a move at a NaN, say) is
        // no computed operation: it fails now, not when the job is written.
        // The program made for the check is the one the operation keeps (a
        // four-axis program is its pipeline's own, written whole by its run).
        const QString refusal = path->getType() == PathType::Rotation4D
                                    ? m_facade->operationProgramError(path)
                                    : m_facade->keepOperationProgram(path);
        if (refusal.isEmpty()) {
            if (refusedForNoCut(path))
                return -1;
            warnPartingOff(path);
            if (path->getType() == PathType::Relief3D) {
                const QString standing = noteReliefLeftStanding(m_facade, *path);
                if (!standing.isEmpty())
                    warnCalculation(m_parent, CutterPathDesignArea::tr("Warning"), standing);
            }
            // The job's one verdict, on every card of the job: a toolpath
            // that takes the tool into the part, or leaves standing what a
            // cutter of the job reaches, is made but no success, and its
            // card and the export say so.
            m_facade->judgeJobOf(path);
            return 0;
        }
        path->setPathState(PathState::Failed);
        refuse(refusal);
        return -1;
    } catch (const SpecialPaths::ThreadMisfit& misfit) {
        path->setPathState(PathState::Failed);
        const QString why = QString::fromStdString(misfit.what());
        // The thread that fits is taken in one step and computed at once;
        // once only, so that circles of two sizes cannot ask for ever: the
        // taken thread that misfits again is refused with its reason.
        if (m_threadTaken) {
            refuse(why);
            return -1;
        }
        if (!ThreadPilotHole::offerFittingThread(m_parent, *path, misfit)) {
            // Kept, or no thread fits: its box said why. A run that gathers
            // its refusals says it again where it stops, not a bare failure.
            m_refused = true;
            if (m_refusals && !m_refusals->contains(why))
                m_refusals->append(why);
            return -1;
        }
        m_threadTaken = true;
        path->setPathState(PathState::None);
        return calculate(path);
    } catch (const std::exception& error) {
        // A generator's failure must not cross the slot that called it.
        path->setPathState(PathState::Failed);
        refuse(QString::fromUtf8(error.what()));
        return -1;
    }
}

int OperationCalculation::generate(Paths* path)
{
    Interaction& facade = *m_facade;
    // An operation held as another class than its kind names never reaches
    // a generator.
    const int wrongClass = -1;
    // A refusal that showed its own box: the generator's table has no text
    // for it, so the user reads the reason once, not followed by a
    // generator's failure that never ran.
    constexpr int kRefusedWithItsBox = -100;
    // The common run: the gate, the kind's generator, then its messages.
    const auto gated = [&](auto* op, auto generator,
                           std::optional<WarningFamily> family = std::nullopt) {
        if (!op)
            return wrongClass;
        if (refusedByGate(op))
            return -1;
        const int r = generator(op);
        if (family)
            warnGenerator(*family, r);
        return r;
    };

    switch (path->getType()) {
    case PathType::Pocket2D:
        return gated(
            as<Pocket2DPath>(path), [&](auto* op) { return facade.generate2DPocketPath(op); },
            WarningFamily::Pocket2D);
    case PathType::Contour2D: {
        auto* op = as<Contour2DPath>(path);
        if (op)
            prepareHoldingTabs(facade, *op);
        return gated(
            op, [&](auto* op) { return facade.generateContourPath(op); }, WarningFamily::Contour2D);
    }
    case PathType::Drill2D: {
        const int r =
            gated(as<Drill2DPath>(path), [&](auto* op) { return facade.generate2DDrillPath(op); });
        // Nothing written is no drilling: said with the card's name, so the
        // guided run's box and the card's own say which drill it is.
        if (r == PathGenerator::kNoGeometryOfKind && path->getDepth())
            refuse(CutterPathDesignArea::tr("\"%1\" makes no drilling move: none of the objects "
                                            "chosen gives it a hole to drill from %2 to %3 mm. "
                                            "Check its depths and the holes chosen, or delete "
                                            "the operation.")
                       .arg(path->getPathName(),
                            QString::number(path->getDepth()->getStartDepth(), 'f', 2),
                            QString::number(path->getDepth()->getEndDepth(), 'f', 2)));
        // Drilled, not refused: a hole wider than the drill comes out the
        // drill's size, which the user would otherwise find at the machine.
        if (r == 0 && path->getPathState() != PathState::Failed) {
            const QString note = facade.drill2DNote(as<Drill2DPath>(path));
            if (!note.isEmpty())
                warnCalculation(m_parent, CutterPathDesignArea::tr("Warning"), note);
        }
        return r;
    }
    case PathType::LaserImage:
        return gated(as<LaserImagePath>(path),
                     [&](auto* op) { return facade.generateLaserImagePath(op); });
    case PathType::LaserVector:
        return gated(
            as<LaserVectorPath>(path), [&](auto* op) { return facade.generateLaserVectorPath(op); },
            WarningFamily::LaserVector);
    case PathType::Relief3D:
        return gated(
            as<Relief3DPath>(path), [&](auto* op) { return facade.generate3DReliefPath(op); },
            WarningFamily::Relief3D);
    case PathType::Pocket3D:
        return gated(
            as<Pocket3DPath>(path),
            [&](auto* op) {
                return refusedByReach(op) ? kRefusedWithItsBox : facade.generate3DPocketPath(op);
            },
            WarningFamily::Pocket3D);
    case PathType::Contour3D:
        return generateContour3D(path);
    case PathType::Thread2D:
        return generateThread2D(path);
    case PathType::Drill3D:
        return generateDrill3D(path);
    case PathType::RotationRelief:
        return gated(
            as<RotationReliefPath>(path),
            [&](auto* op) { return facade.generateRotationReliefPath(op); },
            WarningFamily::Relief3D);
    case PathType::Thread3D:
        return generateThread3D(path);
    case PathType::Chamfer2D:
        return gated(
            as<Chamfer2DPath>(path),
            [&](auto* op) { return facade.generate2DChamferPath(op, false); },
            WarningFamily::Chamfer2D);
    case PathType::Chamfer3D:
        return generateChamfer3D(path);
    case PathType::Rotation4D:
        return generateRotation4D(path);
    case PathType::VTool: {
        const int r =
            gated(as<VToolPath>(path), [&](auto* op) { return facade.generate2DVToolPath(op); });
        if (r == 0)
            warnCarvingDepth(facade.vToolDepthStop());
        return r;
    }
    case PathType::TangentialCut:
        return gated(
            as<TangentialCutPath>(path),
            [&](auto* op) { return facade.generateTangentialCutPath(op); },
            WarningFamily::Relief3D);
    default:
        // V-carving and unknown kinds have no generator: reporting success
        // would show an empty toolpath as computed and save its defaults.
        refuse(CutterPathDesignArea::tr("This operation kind cannot be computed yet."));
        return -1;
    }
}

void OperationCalculation::warnPartingOff(Paths* path)
{
    const auto* rotary = dynamic_cast<const RotationReliefPath*>(path);
    if (!rotary || rotary->getHaveTailTop())
        return;
    // Without a tailstock a cut down to the axis past the part's free end
    // cuts the bar's end off there; the part stays held in the chuck (the
    // carving never cuts between the chuck and the part). The offcut,
    // falling unannounced, is thrown or jams the cutter.
    const auto mm = [](double x) { return QString::number(x, 'f', 3); };
    const std::optional<std::pair<double, double>> span =
        partingOffSpan(m_facade->getScene(), *path);
    if (!span)
        return;
    warnCalculation(
        m_parent, CutterPathDesignArea::tr("Warning"),
        CutterPathDesignArea::tr(
            "Without a tailstock this carving cuts off the bar's end past the part's free end: "
            "from X %1 to X %2 it cuts down to the rotary axis, so what is left of the bar past "
            "X %1 comes off there, while the part stays held in the chuck. Keep clear of the "
            "falling offcut, or switch the tailstock on to leave the bar's end standing.")
            .arg(mm(span->first), mm(span->second)));
}

void OperationCalculation::warnCarvingDepth(const CarveDepthStop& stop)
{
    if (!stop.stopped)
        return;
    // A stated cap, not a silent one: the wide regions come out shallower
    // than the cone's angle would carve them.
    const QString text =
        stop.fluteCutter.isEmpty()
            ? CutterPathDesignArea::tr(
                  "The V-bit carving stops at the stock's bottom face or at its Max Depth: "
                  "the widest parts of the shapes are carved shallower than the bit's angle "
                  "gives them.")
            : CutterPathDesignArea::tr(
                  "The V-bit carving stops at %1 mm below the stock's top, the flute of \"%2\": "
                  "deeper, its shank would go into the material. The widest parts of the shapes "
                  "are carved only %1 mm deep, shallower than the bit's angle gives them. Choose "
                  "a cutter whose flute reaches deeper to carve them whole.")
                  .arg(QString::number(stop.flute, 'f', 3), stop.fluteCutter);
    warnCalculation(m_parent, CutterPathDesignArea::tr("Warning"), text);
}

void OperationCalculation::warnGenerator(WarningFamily family, int code)
{
    if (const char* text = operationWarningText(family, code))
        refuse(CutterPathDesignArea::tr(text));
}

int OperationCalculation::generateDrill3D(Paths* path)
{
    auto* op = as<Drill3DPath>(path);
    if (!op)
        return -1;
    Depth depth = *op->getDepth();
    const std::vector<glm::AABB> faces = machinedFaceBoxes(op);
    const double end = CutterPathDesignArea::DrillReceiveMouseMoveMain(faces);
    // The card's end depth is where the program takes the drill's tip, by
    // the part's holes and the drill's own point (into a hole's point,
    // through past its bottom), the figure the flute is judged by too.
    double tip = FaceDepth::kNoValue;
    double inMaterial = std::numeric_limits<double>::quiet_NaN();
    const QString deepestHole = m_facade->drill3DDeepestHole(op, &tip, &inMaterial);
    if (end != FaceDepth::kNoValue) {
        // Says where the faces lie below the stock's bottom.
        const double limit = faceDepthLimit(faces);
        depth.setEndDepth(limitedMeasure(end, limit));
    }
    if (tip != FaceDepth::kNoValue)
        depth.setEndDepth(tip);
    op->setDepth(depth);
    QStringList refusals;
    QStringList notes;
    // Only a chosen drill is measured against the holes: a cutter left at
    // "None" stands for no real size.
    if (!lacksCutter(*op))
        m_facade->drill3DFindings(op, refusals, notes);
    // A flute short of the depth in the material is short in the deepest
    // hole: named, as the drill's own refusals name theirs. The stock above
    // the part is no depth of a hole.
    const QStringList gate = generationGateFindings(
        *op, m_facade->getApp() != nullptr, currentMachineLimits(), deepestHole, inMaterial);
    if (!gate.isEmpty() || !refusals.isEmpty()) {
        op->setPathState(PathState::Failed);
        // What the drill would leave of the other holes is said with what
        // stops it: the user mends both at once.
        refuse((gate + refusals + notes).join(QLatin1Char('\n')));
        return -1;
    }
    if (!notes.isEmpty())
        warnCalculation(m_parent, CutterPathDesignArea::tr("Warning"),
                        notes.join(QLatin1Char('\n')));
    const int r = m_facade->generate3DDrillPath(op, false);
    if (r == -6)
        refuse(CutterPathDesignArea::tr(noHoleChosenText()));
    else if (r == -5)
        refuse(CutterPathDesignArea::tr("no tool selected"));
    return r;
}

int OperationCalculation::generateThread2D(Paths* path)
{
    auto* op = as<Thread2DPath>(path);
    if (!op)
        return -1;
    if (refusedByGate(op))
        return -1;
    double bottom = std::numeric_limits<double>::infinity();
    double stock = 0.0;
    if (MeasuredDepthLimit::stockBottomDepth(*m_facade, stock))
        bottom = stock;
    const Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    const QString tooDeep = ThreadPilotHole::deeperThanItsHole(
        *op, system ? system->getPath() : QList<Paths*>{}, bottom);
    if (!tooDeep.isEmpty()) {
        op->setPathState(PathState::Failed);
        refuse(tooDeep);
        return -1;
    }
    const int r = m_facade->generate2DThreadPath(op, false);
    warnGenerator(WarningFamily::Thread2D, r);
    return r;
}

int OperationCalculation::generateThread3D(Paths* path)
{
    auto* op = as<Thread3DPath>(path);
    if (!op)
        return -1;
    // A face of no hole has no wall to thread: the helix would run in the
    // solid, or nothing be made and called done.
    if (const QStringList refusals = m_facade->thread3DNoHoleRefusals(op); !refusals.isEmpty()) {
        op->setPathState(PathState::Failed);
        refuse(refusals.join(QLatin1Char('\n')));
        return -1;
    }
    Depth depth = *op->getDepth();
    const std::vector<glm::AABB> faces = machinedFaceBoxes(op);
    CutterPathDesignArea::ThreadReceiveMouseMoveMain(faces, depth);
    const double limit = faceDepthLimit(faces);
    depth.setStartDepth(limitedMeasure(depth.getStartDepth(), limit));
    depth.setEndDepth(limitedMeasure(depth.getEndDepth(), limit));
    op->setDepth(depth);
    if (isDepthNotSet(depth.getStartDepth()) || isDepthNotSet(depth.getEndDepth()))
        return refuseDifferingFaceDepths();
    if (refusedByGate(op))
        return -1;
    const int r = m_facade->generate3DThreadPath(op, false);
    warnGenerator(WarningFamily::Thread3D, r);
    return r;
}

int OperationCalculation::generateRotation4D(Paths* path)
{
    // Only the four-axis pipeline itself computes here; the rotary V relief
    // and any other class under this kind fail silently.
    if (typeid(*path) != typeid(RotationV4DPath)) {
        path->setPathState(PathState::Failed);
        return -1;
    }
    auto* op = static_cast<RotationV4DPath*>(path);
    if (refusedByGate(op))
        return -1;
    const int r = op->calculate();
    op->setPathState(r != 0 ? PathState::Failed : PathState::Success);
    if (r == 0)
        m_facade->storeProgramTime(op);
    if (r != 0 && !op->getErrorText().isEmpty())
        refuse(op->getErrorText());
    return r;
}

int OperationCalculation::generateContour3D(Paths* path)
{
    auto* op = as<Contour3DPath>(path);
    if (!op)
        return -1;
    Interaction& facade = *m_facade;
    // Outlines projected off a model that moved since are made where the
    // model lies now.
    if (Scene* scene = facade.getScene())
        OutlinesFollowModel::follow(*scene, *op);
    const std::vector<std::string> chosen = op->getSelectedMeshesUuid();
    showChosen(facade, chosen);
    // The generator measures each object itself when the depths differ.
    Depth depth = *op->getDepth();
    const double end = MeasuredDepthLimit::contourEndDepth(
        facade, *op, Interaction::calcDepthFromMeshBounds(chosen));
    if (end != Interaction::kNoDepth && end != Interaction::kDifferentDepths)
        depth.setEndDepth(measuredWithinStock(end));
    else if (end != Interaction::kNoDepth)
        depth.setEndDepth(end);
    op->setDepth(depth);
    prepareHoldingTabs(facade, *op);
    if (refusedByGate(op))
        return -1;
    const int r = facade.generate3DContourPath(op, false);
    warnGenerator(WarningFamily::Contour3D, r);
    if (r != kNoContourCode && !op->isReturnedToList)
        hideChosenContours(facade, chosen, op->getContourMeshList());
    return r;
}

int OperationCalculation::generateChamfer3D(Paths* path)
{
    auto* op = as<Chamfer3DPath>(path);
    if (!op)
        return -1;
    Interaction& facade = *m_facade;
    const std::vector<std::string> chosen = op->getSelectedMeshesUuid();
    // With nothing chosen the engine finds no closed outline and answered
    // that "the shapes intersect".
    if (chosen.empty() && op->getModelMeshList().empty()) {
        op->setPathState(PathState::Failed);
        refuse(CutterPathDesignArea::tr(noChamferChosenText()));
        return -1;
    }
    // Before the faces are gathered: their lookup takes visible meshes only.
    if (op->getChooseType() != 0)
        showChosen(facade, chosen);
    // The faces the operation holds, not what the view has selected now: a
    // run after the view's selection moved on (another pick, a run before)
    // would read no face or another's.
    std::vector<glm::AABB> faces = machinedFaceBoxes(op);
    // Flat faces hold no chamfer face to follow: their sharp edges are the
    // chamfer, to the depth the user types, before the faces' zero height
    // would be taken for it.
    if (op->alreadyChamfer && FlatFaceEdges::allFlat(faces) &&
        FlatFaceEdges::takeOutlines(facade, *op)) {
        showChosen(facade, op->getSelectedMeshesUuid());
        faces = machinedFaceBoxes(op);
    }
    const std::vector<std::string> chosenNow = op->getSelectedMeshesUuid();
    Depth depth = *op->getDepth();
    CutterPathDesignArea::ChamferReceiveMouseMoveMain(faces, depth, op->alreadyChamfer);
    // The edge's depth is measured; the chamfer's own depth below it is the
    // user's (or the faces' height) and still reaches deeper.
    depth.setStartDepth(limitedMeasure(depth.getStartDepth(), faceDepthLimit(faces)));
    op->setDepth(depth);
    if (isDepthNotSet(depth.getEndDepth()))
        return refuseDifferingFaceDepths();
    // Along chosen contours the depth is the user's alone: none cuts nothing.
    if (!op->alreadyChamfer && !(depth.getEndDepth() > 0.0)) {
        op->setPathState(PathState::Failed);
        refuse(CutterPathDesignArea::tr(noChamferDepthText()));
        return -1;
    }
    if (refusedByGate(op))
        return -1;
    // The lower edge lines of chamfered edges are made for this run,
    // outside the scene, and are the page's to free, also when the engine
    // throws after making them.
    struct EdgeLines
    {
        std::vector<Mesh*> lines;
        ~EdgeLines()
        {
            for (Mesh* line : lines)
                delete line;
        }
    } edgeLines;
    int r = facade.generate3DChamferPath(op, false, edgeLines.lines);
    // A run that cut nothing is no chamfer: saying it was computed would
    // show an empty toolpath as made.
    if (r == PathGenerator::kChamferAngleMismatch) {
        op->setPathState(PathState::Failed);
        refuse(chamferAngleMismatchText(*op));
    } else if (r == 0 && op->getMapGcodeMeshesUuid().empty()) {
        op->setPathState(PathState::Failed);
        refuse(CutterPathDesignArea::tr(noChamferCutText()));
        r = -1;
    } else {
        warnGenerator(WarningFamily::Chamfer3D, r);
    }
    if (op->getChooseType() != 0 && !op->isReturnedToList && r != kNoContourCode)
        hideChosenContours(facade, chosenNow, op->getContourMeshList());
    return r;
}

bool OperationCalculation::refusedByGate(Paths* path, const QString& reachPlace)
{
    const QStringList findings = generationGateFindings(*path, m_facade->getApp() != nullptr,
                                                        currentMachineLimits(), reachPlace);
    if (findings.isEmpty())
        return false;
    path->setPathState(PathState::Failed);
    refuse(findings.join(QLatin1Char('\n')));
    return true;
}

bool OperationCalculation::refusedByDeepestCut(Paths* path)
{
    // The kinds that find their own bottom: the toolpath made tells how
    // deep the flute must reach, and one that falls short is no success.
    QStringList findings =
        deepestCutFindings(*path, deepestCutsBelowStockTop(m_facade->getScene(),
                                                           m_facade->getStockAABBInCoord(), *path));
    // What the program makes before this operation: its work system's
    // operations listed above it.
    QList<Paths*> before;
    if (const Coordinates* system = ProjectManager::getInstance().getCurCoordinates())
        for (Paths* other : system->getPath()) {
            if (other == path)
                break;
            before << other;
        }
    findings << radialCutFindings(*path, deepestRadialCuts(m_facade->getScene(), *path, before),
                                  projectCollets());
    if (findings.isEmpty())
        return false;
    path->setPathState(PathState::Failed);
    refuse(findings.join(QLatin1Char('\n')));
    return true;
}

bool OperationCalculation::refusedForNoCut(Paths* path)
{
    // A generator that passed over everything it was given (an opening its
    // cutter cannot enter) made rapids alone: nothing is cut, which is no
    // success to tick or export. (A four-axis program is its pipeline's
    // own, written whole once its run is done.) The operation holds the
    // program the export's check made.
    if (path->getType() == PathType::Rotation4D)
        return false;
    if (gcode::programCuts(path->getGcodeString()))
        return false;
    path->setPathState(PathState::Failed);
    refuse(CutterPathDesignArea::tr(noCuttingMoveText()));
    return true;
}

bool OperationCalculation::refusedByReach(Pocket3DPath* path)
{
    // A 3D pocket finds its own bottom: its walls reach down to its lowest
    // chosen face, which the cutter must reach like any wall's.
    const double lowest = m_facade->getDeepestCutDepth(path->getStepMeshFaceSelectionMap(),
                                                       path->getSelectedMeshesUuid());
    if (lowest == Interaction::kNoDepth || lowest == Interaction::kDifferentDepths)
        return false;
    const QStringList findings =
        cutterReachFindings(*path, pocketreach::flutesDepth(*path, lowest), projectCollets());
    if (findings.isEmpty())
        return false;
    path->setPathState(PathState::Failed);
    refuse(findings.join(QLatin1Char('\n')));
    return true;
}

void OperationCalculation::refuse(const QString& why)
{
    m_refused = true;
    if (!m_refusals) {
        warnCalculation(m_parent, CutterPathDesignArea::tr("error"), why);
        return;
    }
    if (!m_refusals->contains(why))
        m_refusals->append(why);
}

int OperationCalculation::refuseDifferingFaceDepths()
{
    // A not-set mark taken as a depth would be machined that deep.
    refuse(CutterPathDesignArea::tr(
        "The chosen faces lie at different depths. Enter the depth to use."));
    return -1;
}

std::vector<glm::AABB> OperationCalculation::machinedFaceBoxes(Paths* path)
{
    // The generator machines the faces the operation holds, lent to its
    // models for the run; a guided card's faces are not the view's.
    const StepFaceSelectionLoan loan(path);
    return chosenFaceBoxes(path);
}

std::vector<glm::AABB> OperationCalculation::chosenFaceBoxes(const Paths* path)
{
    std::vector<glm::AABB> all;
    Interaction& facade = *m_facade;
    const std::vector<Mesh*> meshes = facade.SelectMeshes(path->getSelectedMeshesUuid());
    const glm::mat4 inverse = glm::inverse(facade.GetCurrentModelWorldTransform());
    for (Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        std::vector<int> faces;
        auto addFace = [&faces](int face) {
            if (face > 0 && std::find(faces.begin(), faces.end(), face) == faces.end())
                faces.push_back(face);
        };
        for (int32_t face : mesh->selectedFaces)
            addFace(face);
        addFace(mesh->pickedFace);
        std::vector<std::vector<glm::vec3>> geoms;
        std::vector<glm::AABB> boxes;
        Interaction::getStepFaceGeomsAndBoxes(mesh, faces, inverse * mesh->worldMatrix, geoms,
                                              boxes);
        all.insert(all.end(), boxes.begin(), boxes.end());
    }
    return all;
}
