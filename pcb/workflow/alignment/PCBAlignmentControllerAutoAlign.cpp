// The automatic alignment of the Bottom side: one datum per side, the
// translation between them, the move of every Bottom object, a second
// measurement that verifies it, and the outcome in the Bottom face state.
#include "pcb/workflow/alignment/PCBAlignmentController.h"

#include "model/Coordinates.h"
#include "model/Paths.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBAlignmentService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/alignment/PCBBottomExecutionMove.h"
#include "project/ProjectInfo.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Free functions here have no tr() of their own, so the controller's translation context is named
// explicitly. The string must match the translated source text exactly, including the %1 markers.
QString alignText(const char* text)
{
    return QCoreApplication::translate("PCBAlignmentController", text);
}

// Checks the size as well as the state, because callers read fixed indexes such as 12 and 13
// straight from the list.
bool isMatrix(const PCBTransformInfo& transform)
{
    return transform.state == PCBTransformState::Configured && transform.matrix.size() == 16;
}

// Falls back to identity when nothing usable is stored, so a first alignment can be multiplied
// onto it like a later one. The 16 values are copied in glm's column-major order, which puts the X
// and Y translation at indexes 12 and 13.
glm::mat4 matrixOf(const PCBTransformInfo& transform)
{
    glm::mat4 m(1.0f);
    if (isMatrix(transform)) {
        float* values = glm::value_ptr(m);
        for (int i = 0; i < 16; ++i)
            values[i] = float(transform.matrix.at(i));
    }
    return m;
}

// Writes the same column order that matrixOf reads. Clearing first keeps the list at exactly 16
// entries, and setting the state makes isMatrix accept it afterwards.
void storeMatrix(PCBTransformInfo& transform, const glm::mat4& m)
{
    const float* values = glm::value_ptr(m);
    transform.matrix.clear();
    for (int i = 0; i < 16; ++i)
        transform.matrix.append(double(values[i]));
    transform.state = PCBTransformState::Configured;
}

// Middle of the datum's box: X from 0 to 100 and Y from 0 to 60 give (50, 30).
glm::dvec2 centreOf(const PCBAlignmentDatum& datum)
{
    return {(datum.minX + datum.maxX) / 2.0, (datum.minY + datum.maxY) / 2.0};
}

glm::dvec2 sizeOf(const PCBAlignmentDatum& datum)
{
    return {datum.maxX - datum.minX, datum.maxY - datum.minY};
}

// Compares per axis rather than by straight-line distance: offsets of 0.03 and 0.04 give 0.04, not
// 0.05. The tolerances in this file therefore apply to X and Y separately.
double largestAxisDistance(const glm::dvec2& a, const glm::dvec2& b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

glm::mat4 translation(double x, double y)
{
    return glm::translate(glm::mat4(1.0f), glm::vec3(float(x), float(y), 0.0f));
}

} // namespace

// The force flag skips the Confirmed check and the "already aligned" shortcut below, but not the
// other conditions: a read-only part, a missing scene or another machining angle still ends the
// run with nothing changed.
void PCBAlignmentController::runAutoAlignment(bool force)
{
    ProjectInfo& project = this->project();
    SchemeInfoPCB& part = project.SchemeInfoPCB;
    Scene* scene = boardScene();
    if (project.emCurMachiningAngle != 1 || !scene || part.bReadOnly ||
        (!force && part.bottomFace.alignmentState == PCBAlignmentState::Confirmed))
        return;

    bool sharedTop = false;
    const PCBAlignmentDatumPair pair =
        PCBSourceService::alignmentDatumPair(project, scene, &sharedTop);
    // The stored version also records which kind of Top datum was used. Switching between a shared
    // and a measured Top makes it differ, so the shortcut below fails and the alignment runs
    // again.
    const QString version = sharedTop ? QStringLiteral("pcb_virtual_top_reference_v2")
                                      : PCBAlignmentService::algorithmVersion();
    const glm::dvec2 topCenter = centreOf(pair.top);
    const glm::dvec2 bottomCenter = centreOf(pair.bottom);

    // Skips the work only if both the stored placement and the freshly measured Bottom centre
    // still sit on the Top centre. A matching version alone is not enough, since the board may
    // have been moved since the last run.
    if (!force && pair.matched && part.bottomFace.alignmentAlgorithmVersion == version) {
        const double tolerance = sharedTop ? 0.0001 : 0.05;
        const PCBTransformInfo& placement = part.topFace.placementTransform;
        if (isMatrix(placement)) {
            const glm::dvec2 placed(double(float(placement.matrix.at(12))),
                                    double(float(placement.matrix.at(13))));
            if (largestAxisDistance(placed, topCenter) <= tolerance &&
                largestAxisDistance(bottomCenter, topCenter) <= tolerance)
                return;
        }
    }

    PCBAlignmentService::Request request;
    request.topCenter = topCenter;
    request.bottomCenter = bottomCenter;
    request.topSourceId = pair.top.sourceId;
    request.bottomSourceId = pair.bottom.sourceId;
    // An unmatched pair makes both sides unavailable, even if each datum is valid by itself.
    request.topAvailable = pair.matched && pair.top.valid;
    request.bottomAvailable = pair.matched && pair.bottom.valid;
    request.topInferred = pair.top.inferred;
    request.bottomInferred = pair.bottom.inferred;
    request.topSize = sizeOf(pair.top);
    request.bottomSize = sizeOf(pair.bottom);
    request.toleranceMm = 0.05;
    PCBAlignmentService::Result result = PCBAlignmentService::align(request);

    QString message = result.message;
    if (result.success && sharedTop)
        message = alignText("Aligned automatically using the shared Top reference: X %1 mm, Y %2 "
                            "mm (tolerance %3 mm).")
                      .arg(result.translation.x, 0, 'f', 3)
                      .arg(result.translation.y, 0, 'f', 3)
                      .arg(result.toleranceMm, 0, 'f', 3);
    // The reason for a failed match takes precedence over the service's own message.
    if (!pair.matched && !pair.message.isEmpty())
        message = pair.message;
    PCBFaceState& bottom = part.bottomFace;
    // Version and message are stored before the outcome is known, so a failed run leaves them
    // behind too. A later verification failure replaces the message again.
    bottom.alignmentAlgorithmVersion = version;
    bottom.alignmentMessage = message;

    if (!result.success) {
        bottom.alignmentState = PCBAlignmentState::NeedsManualCorrection;
    } else {
        const glm::mat4 move = translation(result.translation.x, result.translation.y);
        // A translation of practically zero skips the move, but still goes through verification
        // and is stored as Aligned.
        const bool moved =
            std::abs(result.translation.x) > 1e-9 || std::abs(result.translation.y) > 1e-9;
        const int count = moved ? transformBottomExecutionGraphics(project, scene, move) : 0;

        const PCBAlignmentDatumPair check =
            PCBSourceService::alignmentDatumPair(project, scene, nullptr);
        // Measured against the Top centre from before the move. With Top at (50, 30) and Bottom
        // now at (50.02, 29.97), the residual is 0.03.
        result.residualMm = largestAxisDistance(topCenter, centreOf(check.bottom));
        // A move that was wanted but touched no object counts as failed, whatever the residual
        // says.
        const bool verified = check.matched && check.bottom.valid && !(moved && count == 0) &&
                              result.residualMm <= result.toleranceMm;
        if (verified) {
            // The new move is multiplied on the left, so it acts after the correction already
            // stored. A stored shift of (1, 0) followed by a move of (2, -1) becomes (3, -1).
            storeMatrix(bottom.manualCorrectionTransform,
                        move * matrixOf(bottom.manualCorrectionTransform));
            bottom.alignmentState = PCBAlignmentState::Aligned;
            // Replaced rather than accumulated, because it holds an absolute position. The
            // shortcut at the top compares exactly this translation with the Top centre.
            storeMatrix(part.topFace.placementTransform, translation(topCenter.x, topCenter.y));
            Coordinates* bottomSystem = project.lstCoordinate.value(1, nullptr);
            if (moved && bottomSystem) {
                // Toolpaths made before the move no longer fit the board.
                for (Paths* operation : bottomSystem->getPath()) {
                    if (!operation)
                        continue;
                    // The state is reset even without an interaction object; only hiding the
                    // toolpath meshes needs one.
                    operation->setPathState(PathState::None);
                    if (!interaction)
                        continue;
                    for (const auto& entry : operation->getMapGcodeMeshesUuid())
                        for (const std::string& uuid : entry.second)
                            interaction->showOrhideToolPath(uuid, false, 1);
                }
            }
        } else {
            // Puts the objects back where they were. The correction and placement matrices need no
            // undo, as they are written only after a successful verification.
            if (moved && count > 0)
                transformBottomExecutionGraphics(project, scene, glm::inverse(move));
            result.success = false;
            result.manualAlignmentRequired = true;
            bottom.alignmentState = PCBAlignmentState::NeedsManualCorrection;
            bottom.alignmentMessage =
                alignText("Automatic alignment verification failed (residual %1 mm, tolerance %2 "
                          "mm). Please align manually.")
                    .arg(result.residualMm, 0, 'f', 3)
                    .arg(result.toleranceMm, 0, 'f', 3);
        }
    }
    // Reached on success and on failure, since both change the Bottom state and its message.
    markChanged();
    refreshWidgets(false);
    emit sigViewUpdateRequested();
}
