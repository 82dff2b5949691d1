/*
 * Gives a yes or no before an operation is computed or a scheme page generates. One entry point
 * switches on the operation's kind and tests the chosen ids through the facade, and the other
 * switches on the project's scheme type and asks the scheme pages. Checks run in sequence and stop
 * at the first failure, so one attempt shows one message. A yes can leave the operation changed:
 * V-tool order, relief boundary and the rotary stock-shape flag are written to it along the way.
 */
#include "ui/design/OperationApplyChecks.h"

#include "model/Paths.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "project/ProjectManager.h"
#include "scene/MeshType.h"
#include "ui/design/ApplyChecks.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"
#include "workspace/SelectionKinds.h"

#include <QStackedWidget>

namespace {

// Bound types of a 3D relief.
constexpr int kModelBound = 0;
// Both constants are compared with, and cast back to, the relief's bound type, so they must stay
// equal to that enum's values.
constexpr int kVectorBound = 2;

void warnApply(QWidget* parent, const QString& title, const QString& text)
{
    MyMessageBox::warning(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

// The relief's notice with Continue and Cancel; true on Continue.
bool confirmReliefBoundChange(const QString& text)
{
    // Only the accept role counts as consent; any other result of the box is taken as a refusal.
    MyMessageBox box(MyMessageBox::Information, CutterPathDesignArea::tr("Tips"), text);
    box.addButton(CutterPathDesignArea::tr("Continue"), MyMessageBox::AcceptRole);
    box.addButton(CutterPathDesignArea::tr("Cancel"), MyMessageBox::RejectRole);
    return ModalSeam::execBox(box, box.modalRecord()) == MyMessageBox::AcceptRole;
}

} // namespace

bool OperationApplyChecks::passes(Paths* path, const std::vector<std::string>& ids,
                                  BasePathWgt* dialog)
{
    // The private checks use the facade without testing it again, so they may be called only
    // behind this guard. This refusal shows no message.
    if (!m_facade)
        return false;
    Interaction& facade = *m_facade;
    // Equal depths pass: start 3 and end 3 is accepted, while start 5 and end 3 is refused.
    auto depthInOrder = [&] {
        if (path->getDepth()->getStartDepth() > path->getDepth()->getEndDepth()) {
            warnApply(
                m_parent, CutterPathDesignArea::tr("Tips"),
                CutterPathDesignArea::tr("Data error, start depth is greater than end depth."));
            return false;
        }
        return true;
    };
    // The selection is tested before the depths, so a user with nothing suitable chosen is told
    // that first and sees no depth message.
    auto vectorsInOrder = [&] {
        if (!facade.isSelectedVector(ids)) {
            warnApply(m_parent, CutterPathDesignArea::tr("error"),
                      CutterPathDesignArea::tr("No 2D vector graphics selected"));
            return false;
        }
        return depthInOrder();
    };

    // Kinds without a case of their own fall to the default and pass here unchecked.
    switch (path->getType()) {
    case PathType::Pocket2D:
    case PathType::Contour2D:
    case PathType::Drill2D:
    case PathType::LaserVector:
        return vectorsInOrder();
    case PathType::LaserImage:
        if (!facade.isSelectedImage(ids)) {
            warnApply(m_parent, CutterPathDesignArea::tr("error"),
                      CutterPathDesignArea::tr("No image has been selected!"));
            return false;
        }
        return true;
    case PathType::Relief3D:
        return passesReliefBound(path, ids, dialog);
    case PathType::Pocket3D:
        if (!facade.isSelectedStepMesh(ids)) {
            warnApply(m_parent, CutterPathDesignArea::tr("error"), noFacesReason(ids));
            return false;
        }
        return true;
    case PathType::RotationRelief:
        return passesRotaryClearance(path, ids);
    case PathType::VTool: {
        // A V-tool operation must first meet the same selection and depth rules as the plain 2D
        // kinds; its cutters are looked at only after that.
        if (!vectorsInOrder())
            return false;
        const QList<Tool*> tools = path->getTools();
        switch (ApplyChecks::vToolRule(tools)) {
        case ApplyChecks::VToolRule::Refuse:
            MyMessageBox::information(nullptr, CutterPathDesignArea::tr("Tips"),
                                      CutterPathDesignArea::tr("VToolPath requires one VTool."),
                                      QMessageBox::Ok, QMessageBox::NoButton);
            return false;
        case ApplyChecks::VToolRule::Swap:
            // The two cutters are exchanged in the operation itself, so [A, B] is stored as [B, A]
            // and the computation that follows sees the new order. Both indexes are read
            // unchecked, which relies on the rule answering Swap only when two tools are present.
            path->setTools({tools[1], tools[0]});
            return true;
        case ApplyChecks::VToolRule::Pass:
            return true;
        }
        return true;
    }
    default:
        return true;
    }
}

QString OperationApplyChecks::noFacesReason(const std::vector<std::string>& ids) const
{
    // A click on a part read from a mesh file picks the whole mesh: it was
    // chosen, but it has no faces to work on.
    Scene* scene = m_facade->getScene();
    // Without a scene the kind of the chosen objects cannot be told, so the general message below
    // is used.
    if (scene && selectionkinds::anyOfKind(selectionkinds::resolve(*scene, ids), MeshType::Model))
        return CutterPathDesignArea::tr(
            "The 3D Pocket works on the faces of a STEP model; a mesh model (STL or OBJ) has no "
            "faces to choose. Open the part as a STEP file, or machine the mesh with a 3D Relief.");
    return CutterPathDesignArea::tr("No 3D surfaces has been selected!");
}

// Matches the relief's boundary to the selection: models alone need a boundary other than the
// vector one, models with vectors need the vector one. A match passes at once; a mismatch is
// changed only after the user agrees, and Cancel returns false with the operation untouched.
bool OperationApplyChecks::passesReliefBound(Paths* path, const std::vector<std::string>& ids,
                                             BasePathWgt* dialog)
{
    auto* relief = dynamic_cast<ReliefBasePath*>(path);
    Interaction& facade = *m_facade;
    // This is tested first, so the combined model-and-vector question is asked only when neither
    // model-only test holds.
    const bool models = facade.isSelected3DModel(ids) || facade.isSelectedStepMeshModel(ids);
    if (!relief || (!models && !facade.isSelected3DModelAndVector(ids))) {
        warnApply(m_parent, CutterPathDesignArea::tr("error"),
                  CutterPathDesignArea::tr(
                      "The selected object does not match the rules of the tool path!"));
        return false;
    }
    const bool vectorBound = static_cast<int>(relief->getBoundType()) == kVectorBound;
    if (models) {
        if (!vectorBound)
            return true;
        if (!confirmReliefBoundChange(CutterPathDesignArea::tr(
                "No 2D vector graphics in the selected object, the boundary in the parameters "
                "will be adjusted to the model boundary when calculating the tool path.")))
            return false;
        relief->setBoundType(BoundType(kModelBound));
    } else {
        if (vectorBound)
            return true;
        if (!confirmReliefBoundChange(CutterPathDesignArea::tr(
                "The selected object contains 2D vector graphics, the boundary in the parameters "
                "will be adjusted to an appropriate graphic boundary when calculating the tool "
                "path.")))
            return false;
        relief->setBoundType(BoundType(kVectorBound));
        // The offset is reset only on the switch to the vector boundary; the switch to the model
        // boundary keeps the one already set.
        relief->setBoundOffset(0.0f);
    }
    // Reached only after a boundary change, so an open dialog shows the new values instead of the
    // old ones. Without a dialog the change is still kept in the operation.
    if (dialog)
        dialog->setPathInfo(path);
    return true;
}

bool OperationApplyChecks::passesRotaryClearance(Paths* path, const std::vector<std::string>& ids)
{
    auto* rotary = dynamic_cast<RotationReliefPath*>(path);
    // An operation of another class is refused without a message.
    if (!rotary)
        return false;
    const StockInfo stock = ProjectManager::getInstance().getPrjWorkblankInfo();
    // Written before the selection and height checks, so the operation carries the current stock
    // shape even when it is refused below.
    rotary->setIsSquareStockShape(static_cast<int>(stock.StockShape) == 1);
    if (!m_facade->isSelectedStepMeshOr3DModelOrVector(ids)) {
        warnApply(m_parent, CutterPathDesignArea::tr("error"),
                  CutterPathDesignArea::tr("No 3D Model has been selected!"));
        return false;
    }
    // Both heights are measured against this one radius, and equality passes: with a radius of 25,
    // a height of 25 is accepted and 24.9 is refused. The clearance height is tested first, so if
    // both are too low only that one is reported.
    const float radius = ApplyChecks::rotaryStockRadius(stock);
    const SafePosition safe = rotary->getSafePosition();
    if (safe.getSafeZ() < radius) {
        warnApply(nullptr, CutterPathDesignArea::tr("error"),
                  CutterPathDesignArea::tr(
                      "To avoid tool collision, please ensure that the Clearance Height is higher "
                      "than the surface height of the blank material."));
        return false;
    }
    if (safe.getStartZ() < radius) {
        warnApply(nullptr, CutterPathDesignArea::tr("error"),
                  CutterPathDesignArea::tr(
                      "To avoid tool collision, please ensure that the Retract Height is higher "
                      "than the surface height of the blank material."));
        return false;
    }
    return true;
}

// Works from the project's scheme type and the page stack alone; the facade is not consulted, so a
// missing one does not matter here.
bool OperationApplyChecks::schemePageReady()
{
    const SchemeType scheme = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    QStackedWidget* pages = m_schemePages;
    const int index = pages->currentIndex();
    switch (scheme) {
    case SchemeType::Relief3D: {
        // Index 0, or -1 for an empty stack, has no step page to check.
        if (index <= 0)
            return true;
        // This page and the ones passed before it: Generate on the last
        // page makes every stage, and a stage without a cutter would fail
        // there or be left out.
        for (int i = 1; i <= index; ++i) {
            auto* page = qobject_cast<SchemeStepWidget*>(pages->widget(i));
            // A page that is not a step widget is passed over when it lies before the shown one,
            // but refused when it is the shown one. With index 3, such a page at 2 is skipped and
            // at 3 stops the run with the general text.
            if (page ? page->hasValidCutter() : i < index)
                continue;
            const QString missing = page ? page->missingCutterNotice() : QString();
            warnApply(m_parent, CutterPathDesignArea::tr("Warning"),
                      CutterPathDesignArea::tr("At least one tool is required before proceeding.") +
                          QStringLiteral("\n") +
                          (missing.isEmpty()
                               ? CutterPathDesignArea::tr(
                                     "Please calculate tools on the current scheme page first.")
                               : missing));
            return false;
        }
        return true;
    }
    case SchemeType::CNC3D: {
        // Unlike the 3D relief, only the shown page is checked here; the first page, or one that
        // is not a step widget, passes.
        auto* page = index > 0 ? qobject_cast<SchemeStepWidget*>(pages->widget(index)) : nullptr;
        if (!page)
            return true;
        QString error;
        if (!page->validateRequiredInputs(&error)) {
            warnApply(
                m_parent, CutterPathDesignArea::tr("Tip"),
                error.isEmpty()
                    ? CutterPathDesignArea::tr(
                          "Unable to generate the toolpath. Please check the required inputs.")
                    : error);
            return false;
        }
        // The required inputs are valid by now, so the page's own confirmation gives the final
        // answer.
        return page->confirmPocketFinishingRoughCoverage(m_parent);
    }
    case SchemeType::Relief4D: {
        Relief4DSchemeWgt* relief = nullptr;
        // The page is searched for from index 1 and the first match is taken, whichever page is
        // shown, so the result does not depend on the current index.
        for (int i = 1; i < pages->count() && !relief; ++i)
            relief = qobject_cast<Relief4DSchemeWgt*>(pages->widget(i));
        // A stack without such a page is refused with the same message as a missing roughing
        // cutter, which also keeps the pointer valid for the checks below.
        if (!relief || !relief->hasRoughCutter()) {
            warnApply(m_parent, CutterPathDesignArea::tr("Warning"),
                      CutterPathDesignArea::tr(
                          "At least one roughing tool is required before generating toolpaths.") +
                          QStringLiteral("\n") +
                          CutterPathDesignArea::tr(
                              "Please calculate roughing tools on the scheme page first."));
            return false;
        }
        // A row at "None" would be left out of the job.
        if (const QString missing = relief->rowWithoutCutterNotice(); !missing.isEmpty()) {
            warnApply(m_parent, CutterPathDesignArea::tr("Warning"), missing);
            return false;
        }
        if (!relief->hasSelectedObjects()) {
            warnApply(
                m_parent, CutterPathDesignArea::tr("Warning"),
                CutterPathDesignArea::tr("Please select objects before generating toolpaths."));
            return false;
        }
        return true;
    }
    default:
        return true;
    }
}
