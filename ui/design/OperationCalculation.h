#pragma once
// Computing an operation's toolpath on the Design page: the preparation
// some kinds need (holding tabs, depths measured from the chosen faces or
// objects, contour meshes shown for the run), the kind's generation call,
// and its messages. Nothing here throws to the caller: a generator's
// exception becomes a message and a failure code, and so does a toolpath
// the job export's writer refuses.

#include "geometry/Aabb.h"

#include <QString>
#include <QStringList>

#include <vector>

struct CarveDepthStop;
class Interaction;
enum class WarningFamily;
class Paths;
class Pocket3DPath;
class QWidget;

class OperationCalculation
{
public:
    // Messages go over `parent`; the toolpaths come from `facade` (none:
    // every operation fails). With `refusals`, why an operation failed is
    // added there instead of shown in a box of its own (a run of many says
    // it in its own failure box); notes are still shown.
    OperationCalculation(QWidget* parent, Interaction* facade, QStringList* refusals = nullptr)
        : m_parent(parent), m_facade(facade), m_refusals(refusals)
    {
    }

    // Shows its own messages, sets the state only of four-axis operations
    // (and of a generator that threw), deletes no old toolpath: 0 computed,
    // otherwise the generator's code. A failure always says why.
    int calculate(Paths* path);

private:
    // Dispatches on the kind; the kinds with preparation of their own have
    // a member each.
    int generate(Paths* path);
    int generateContour3D(Paths* path);
    int generateChamfer3D(Paths* path);
    int generateDrill3D(Paths* path);
    int generateThread2D(Paths* path);
    int generateThread3D(Paths* path);
    int generateRotation4D(Paths* path);
    // The family's message for a generator's code, if it has one.
    void warnGenerator(WarningFamily family, int code);
    // The V-bit carving's warning where it stopped at a depth limit.
    void warnCarvingDepth(const CarveDepthStop& stop);
    // A rotary carving without a tailstock that cuts through the bar past
    // the part's free end says so, with where.
    void warnPartingOff(Paths* path);
    // A depth measured from the chosen model, stopped at the stock's bottom
    // face with a warning when the model reaches below it.
    double measuredWithinStock(double measured);
    // The chosen faces of a 3D drill, thread or chamfer: warns once when the
    // deepest reaches below the stock's bottom face; the depth their
    // measures stop at (infinite without a stock).
    double faceDepthLimit(const std::vector<glm::AABB>& boxes);
    int refuseDifferingFaceDepths();
    // Says why the operation fails: in a box, or into the refusals.
    void refuse(const QString& why);
    // Right before the generator, after the preparation that measures
    // depths: refuses (state Failed, one box with every finding) what
    // GenerationGate finds.
    bool refusedByGate(Paths* path, const QString& reachPlace = QString());
    // Whether the reach rule refuses a 3D pocket's cutters at the depth
    // its layers meet (ui/design/PocketReach.h; said in a box, the
    // operation failed).
    bool refusedByReach(Pocket3DPath* path);
    // The same for a kind that finds its own bottom, once made: its
    // toolpath cuts deeper than its cutter's flute.
    bool refusedByDeepestCut(Paths* path);
    // A made toolpath whose program holds no cutting move fails, named.
    bool refusedForNoCut(Paths* path);
    // The boxes of the STEP faces chosen on the operation's visible
    // objects, in the active work coordinate system.
    std::vector<glm::AABB> chosenFaceBoxes(const Paths* path);
    // The same for the faces the generator machines: those the operation
    // holds, where it holds any.
    std::vector<glm::AABB> machinedFaceBoxes(Paths* path);

    QWidget* m_parent;
    Interaction* m_facade;
    QStringList* m_refusals;
    // A reason for the failure was given.
    bool m_refused = false;
    // A refused thread's fitting one was taken: it is not offered again.
    bool m_threadTaken = false;
};
