/*
 * Copies the strategy choices between the panel's record and an operation, both ways through one
 * dispatch. asKind turns the Paths reference into the concrete class its type names and hands it
 * to a generic lambda, which picks the matching load or store function at compile time. Loads pass
 * numbers through the record's text fields and strategies through applyParallelChoice, so
 * dependent choices settle with them; stores read the fields' texts back. For a 3D contour the
 * record's variant decides which fields are copied, so it must be set before either direction
 * runs.
 */
#include "ui/operations/rules/StrategyCopy.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/VToolPath.h"

namespace {

// The two texts a value is loaded through: general with 6 significant
// digits, and fixed with 3 decimals.
QString g6(double value)
{
    // Six significant digits cost a large value its decimals: 1234.5678 gives "1234.57". The field
    // then rounds that text to its own decimals.
    return QString::number(value, 'g', 6);
}

QString f3(double value)
{
    // Keeps three decimals at any size, so 1234.5678 gives "1234.568".
    return QString::number(value, 'f', 3);
}

double asDouble(const ChoiceNumber& number)
{
    // Takes the digits on show: in a field with 2 decimals a value of 1.236 reads "1.24" and is
    // stored as 1.24.
    return number.text().toDouble();
}

// The field's text through single precision, widened back.
double asFloat(const ChoiceNumber& number)
{
    // The double keeps the trace of single precision: "0.10" becomes about 0.10000000149. Loading
    // that through f3 gives "0.100", so the field shows no difference.
    return static_cast<double>(number.text().toFloat());
}

// Needs a field with 0 decimals, as layers has by default: toInt fails on a text such as "3.0" and
// returns 0.
int asInt(const ChoiceNumber& number)
{
    return number.text().toInt();
}

// The index of a combo box from a stored direction: `first` and first + 1
// are the combo's values; any other leaves the combo as it was.
void selectDirection(int& index, int direction, int first)
{
    // Parallel directions are stored as 0 and 1, offset directions as 2 and 3, so one stored field
    // serves both combos. With first = 2 a stored 3 selects index 1, and a stored 0 changes
    // nothing.
    if (direction == first || direction == first + 1)
        index = direction - first;
}

// A radio group from a stored value of 0 to `count` - 1; any other leaves it.
void checkValue(int& group, int value, int count)
{
    // With count 2 a stored 2 or -1 is ignored, so a load can check another button but never
    // clears the group.
    if (value >= 0 && value < count)
        group = value;
}

void loadParallelDirection(StrategyChoices& c, int direction, double angle)
{
    selectDirection(c.parallelDirection, direction, 0);
    c.angle.setText(g6(angle));
}

// The 3D pocket's and the relief's announced strategy choice.
void loadAnnouncedStrategy(StrategyChoices& c, int strategy, int direction, double angle,
                           std::vector<bool>& announced)
{
    if (strategy == 1) {
        // The plunge is noted before applyParallelChoice, so whatever that call does to the plunge
        // cannot alter the note.
        c.spiralBeforeParallel = c.plunge == 1;
        applyParallelChoice(c, true);
        announced.push_back(true);
        loadParallelDirection(c, direction, angle);
    }
}

// Counterpart of loadAnnouncedStrategy on the same stored strategy. As that is 0, 1 or neither,
// the two together add at most one entry, and a caller can load other fields between them. The
// angle is not touched here.
void loadAnnouncedOffset(StrategyChoices& c, int strategy, int direction,
                         std::vector<bool>& announced)
{
    if (strategy == 0) {
        applyParallelChoice(c, false);
        announced.push_back(false);
        selectDirection(c.offsetDirection, direction, 2);
    }
}

void loadContourPosition(StrategyChoices& c, int position)
{
    // On vector (2) turns the offset field off, 0 and 1 turn it on. An unknown position leaves
    // both the group and the enabled flag alone.
    if (position == 0 || position == 1 || position == 2) {
        c.position = position;
        c.offset.enabled = position != 2;
    }
}

void loadPocket2D(StrategyChoices& c, const Pocket2DPath& p)
{
    if (p.getPocketStrategy() == 1) {
        applyParallelChoice(c, true);
        selectDirection(c.parallelDirection, p.getDirection(), 0);
    }
    // Angle and offset are loaded under either strategy, so a later switch to Parallel in the
    // panel finds the stored angle.
    c.angle.setText(g6(p.getParallelAngle()));
    c.offset.setText(g6(p.getPositionOffset()));
    if (p.getPocketStrategy() == 0) {
        applyParallelChoice(c, false);
        // Set after the choice, so the stored flag has the last word over anything
        // applyParallelChoice did. Under Parallel the stored flag is not read.
        c.plunge = p.spiral ? 1 : 0;
        if (p.spiral)
            c.offsetDirection = 0;
        // A spiral locks the direction combo. selectDirection runs last, so the 0 set above stays
        // only when the stored direction is neither 2 nor 3.
        c.offsetDirectionEnabled = !p.spiral;
        selectDirection(c.offsetDirection, p.getDirection(), 2);
    }
    checkValue(c.cuttingDirection, p.getPathDirection(), 2);
    // Taken as stored; cuttingOrderText turns an index outside 0 to 3 into an empty text.
    c.cuttingOrder = p.getPathOrder();
}

void loadPocket3D(StrategyChoices& c, const Pocket3DPath& p, std::vector<bool>& announced)
{
    loadAnnouncedStrategy(c, p.getPocketStrategy(), p.getDirection(), p.getParallelAngle(),
                          announced);
    c.offset.setText(g6(p.getPositionOffset()));
    loadAnnouncedOffset(c, p.getPocketStrategy(), p.getDirection(), announced);
    checkValue(c.cuttingDirection, p.getPathDirection(), 2);
    c.cuttingOrder = p.getPathOrder();
    checkValue(c.containment, p.getToolContainment(), 3);
}

void loadRelief(StrategyChoices& c, const Relief3DPath& p, std::vector<bool>& announced)
{
    const int bound = p.getBoundType();
    if (bound >= 0 && bound <= 2) {
        c.boundary = bound;
        // Selected vectors (2) switch the offset field off, but its value is still loaded below
        // and written back by storeRelief.
        c.boundaryOffset.enabled = bound != 2;
    }
    // This offset is kept in single precision, and 0.1 widened to double carries stray digits;
    // three fixed decimals cut them to "0.100".
    c.boundaryOffset.setText(f3(static_cast<double>(p.getBoundOffset())));
    loadAnnouncedStrategy(c, p.getPocketStrategy(), p.getDirection(), p.getParallelAngle(),
                          announced);
    loadAnnouncedOffset(c, p.getPocketStrategy(), p.getDirection(), announced);
    checkValue(c.cuttingDirection, p.getPathDirection(), 2);
    checkValue(c.containment, p.getToolContainment(), 3);
}

// Serves Contour2DBasePath and the own strategy of the 3D contour, which share these getter names.
template <class Contour> void loadContour(StrategyChoices& c, const Contour& p)
{
    loadContourPosition(c, p.getContourPosition());
    c.offset.setText(f3(p.getPositionOffset()));
    checkValue(c.cuttingDirection, p.getWorkDirection(), 2);
    c.cuttingOrder = p.getPathOrder();
}

void loadContour3D(StrategyChoices& c, const Contour3DPath& p)
{
    // Both variants use the same stored offset, work direction and path order. The position
    // belongs to the own strategy alone; pocket strategy, direction and angle belong to the
    // clearing one.
    if (c.variant == OwnStrategy) {
        loadContour(c, p);
    } else if (c.variant == ClearStrategy) {
        if (p.getPocketStrategy() == 1) {
            applyParallelChoice(c, true);
            loadParallelDirection(c, p.getDirection(), p.getParallelAngle());
        } else if (p.getPocketStrategy() == 0) {
            applyParallelChoice(c, false);
            selectDirection(c.offsetDirection, p.getDirection(), 2);
        }
        c.offset.setText(f3(p.getPositionOffset()));
        checkValue(c.cuttingDirection, p.getWorkDirection(), 2);
        c.cuttingOrder = p.getPathOrder();
    }
}

void loadThread(StrategyChoices& c, const ThreadBasePath& p)
{
    c.offset.setText(f3(p.offsetXY));
    // The check box's click is replayed, so the count follows it.
    chooseMultilayer(c, p.fenCengJiaGong);
    c.layers.setText(QString::number(p.fencengshu));
    c.repeat = p.ChongfuJiaGong;
}

template <class Chamfer> void loadChamfer(StrategyChoices& c, const Chamfer& p)
{
    // Chamfers share the contour's position type but have a record field of their own with two
    // values; a stored 2 (on vector) leaves the choice as it was.
    if (p.getContourPosition() == 0 || p.getContourPosition() == 1)
        c.chamferPosition = p.getContourPosition();
    checkValue(c.cuttingDirection, p.getWorkDirection(), 2);
}

void loadVTool(StrategyChoices& c, const VToolPath& p)
{
    c.offset.setText(g6(p.getPositionOffset()));
    checkValue(c.cuttingDirection, p.getPathDirection(), 2);
}

// The direction of the checked strategy, or the stored one with none.
template <class Path> void storeStrategyChoice(const StrategyChoices& c, Path& p)
{
    // Reverses selectDirection: index 1 of the offset combo is stored as 3, index 1 of the
    // parallel combo as 1. The index of the strategy that is not checked is dropped.
    if (c.strategy == 1) {
        p.setPocketStrategy(PocketStrategy(1));
        p.setDirection(Direction(c.parallelDirection));
    } else if (c.strategy == 0) {
        p.setPocketStrategy(PocketStrategy(0));
        p.setDirection(Direction(c.offsetDirection + 2));
    }
}

template <class Path> void storePathDirection(const StrategyChoices& c, Path& p)
{
    // With -1 the setter is skipped and the operation keeps its direction. Pockets, the relief and
    // the V-tool carry a path direction, contours and chamfers a work direction, hence the twin
    // below.
    if (c.cuttingDirection == 0 || c.cuttingDirection == 1)
        p.setPathDirection(PathDirection(c.cuttingDirection));
}

template <class Path> void storeWorkDirection(const StrategyChoices& c, Path& p)
{
    if (c.cuttingDirection == 0 || c.cuttingDirection == 1)
        p.setWorkDirection(WorkDirection(c.cuttingDirection));
}

void storePocket2D(const StrategyChoices& c, Pocket2DPath& p)
{
    storeStrategyChoice(c, p);
    // Directly and nothing checked both store false; this group has no value that leaves the field
    // alone.
    p.spiral = c.plunge == 1;
    // Written under either strategy, so a pocket cut with Offset keeps its angle for a later
    // switch.
    p.setParallelAngle(asDouble(c.angle));
    p.setPositionOffset(asDouble(c.offset));
    storePathDirection(c, p);
    p.setPathOrder(PathOrderCLear(c.cuttingOrder));
}

void storePocket3D(const StrategyChoices& c, Pocket3DPath& p)
{
    storeStrategyChoice(c, p);
    p.setParallelAngle(asDouble(c.angle));
    p.setPositionOffset(asDouble(c.offset));
    storePathDirection(c, p);
    p.setPathOrder(PathOrderCLear(c.cuttingOrder));
    if (c.containment >= 0)
        p.setToolContainment(Containment(c.containment));
}

void storeRelief(const StrategyChoices& c, Relief3DPath& p)
{
    if (c.boundary >= 0)
        p.setBoundType(BoundType(c.boundary));
    // Narrowed to float only at the end, after the text has been read as a double.
    p.setBoundOffset(static_cast<float>(asDouble(c.boundaryOffset)));
    storeStrategyChoice(c, p);
    p.setParallelAngle(asDouble(c.angle));
    storePathDirection(c, p);
    if (c.containment >= 0)
        p.setToolContainment(ToolContainment(c.containment));
}

template <class Contour> void storeContour(const StrategyChoices& c, Contour& p)
{
    if (c.position >= 0)
        p.setContourPosition(ContourPosition(c.position));
    // Goes through single precision, while the clearing variant in storeContour3D writes the same
    // field from a double: "0.10" arrives as 0.10000000149 here and as 0.1 there.
    p.setPositionOffset(asFloat(c.offset));
    storeWorkDirection(c, p);
    p.setPathOrder(PathOrder(c.cuttingOrder));
}

void storeContour3D(const StrategyChoices& c, Contour3DPath& p)
{
    if (c.variant == OwnStrategy) {
        storeContour(c, p);
    } else if (c.variant == ClearStrategy) {
        storeStrategyChoice(c, p);
        p.setParallelAngle(asDouble(c.angle));
        p.setPositionOffset(asDouble(c.offset));
        storeWorkDirection(c, p);
        p.setPathOrder(PathOrder(c.cuttingOrder));
    }
}

void storeThread(const StrategyChoices& c, ThreadBasePath& p)
{
    p.offsetXY = asDouble(c.offset);
    p.fenCengJiaGong = c.multilayer;
    p.fencengshu = asInt(c.layers);
    p.ChongfuJiaGong = c.repeat;
}

template <class Chamfer> void storeChamfer(const StrategyChoices& c, Chamfer& p)
{
    if (c.chamferPosition == 0 || c.chamferPosition == 1)
        p.setContourPosition(ContourPosition(c.chamferPosition));
    storeWorkDirection(c, p);
}

void storeVTool(const StrategyChoices& c, VToolPath& p)
{
    p.setPositionOffset(asDouble(c.offset));
    storePathDirection(c, p);
}

// Calls `apply` with the operation as its class when the kind names that
// class; an operation of a foreign class is left alone.
template <class Operation, class Apply> void asKind(Operation& operation, Apply&& apply)
{
    using Base = std::remove_const_t<Operation>;
    // Operation is Paths or const Paths, so one dispatch serves loading from a constant operation
    // and storing into a changeable one.
    static_assert(std::is_same_v<Base, Paths>);
    constexpr bool constant = std::is_const_v<Operation>;
    // The argument is a null pointer that only carries the class and is never dereferenced. The
    // target takes on the operation's constness, and dynamic_cast to a pointer yields null on a
    // mismatch, so apply is then not called.
    const auto cast = [&](auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        using Target = std::conditional_t<constant, const T, T>;
        if (auto* as = dynamic_cast<Target*>(&operation))
            apply(*as);
    };
    switch (operation.getType()) {
    case PathType::Pocket2D:
        cast(static_cast<Pocket2DPath*>(nullptr));
        break;
    case PathType::Contour2D:
    case PathType::TangentialCut: // the 2D contour's fields under a kind of its own
        // The lambda sees the base class for both kinds, whatever the object's own class is, so
        // its branch must test for Contour2DBasePath.
        cast(static_cast<Contour2DBasePath*>(nullptr));
        break;
    case PathType::Relief3D:
        cast(static_cast<Relief3DPath*>(nullptr));
        break;
    case PathType::Pocket3D:
        cast(static_cast<Pocket3DPath*>(nullptr));
        break;
    case PathType::Contour3D:
        cast(static_cast<Contour3DPath*>(nullptr));
        break;
    case PathType::Thread2D:
        cast(static_cast<Thread2DPath*>(nullptr));
        break;
    case PathType::Thread3D:
        cast(static_cast<Thread3DPath*>(nullptr));
        break;
    case PathType::Chamfer2D:
        cast(static_cast<Chamfer2DPath*>(nullptr));
        break;
    case PathType::Chamfer3D:
        cast(static_cast<Chamfer3DPath*>(nullptr));
        break;
    case PathType::VTool:
        cast(static_cast<VToolPath*>(nullptr));
        break;
    default:
        break;
    }
}

} // namespace

std::vector<bool> loadStrategy(StrategyChoices& choices, const Paths& operation)
{
    std::vector<bool> announced;
    // The lambda is compiled once for each class named in asKind, and if constexpr drops the
    // branches that would not compile for it. The last else takes the two chamfer classes by
    // elimination, so a class added to asKind needs its own branch here and in storeStrategy. The
    // operation's type decides; choices.kind is not consulted.
    asKind(operation, [&](const auto& p) {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, Pocket2DPath>)
            loadPocket2D(choices, p);
        else if constexpr (std::is_same_v<T, Pocket3DPath>)
            loadPocket3D(choices, p, announced);
        else if constexpr (std::is_same_v<T, Relief3DPath>)
            loadRelief(choices, p, announced);
        else if constexpr (std::is_same_v<T, Contour2DBasePath>)
            loadContour(choices, p);
        else if constexpr (std::is_same_v<T, Contour3DPath>)
            loadContour3D(choices, p);
        else if constexpr (std::is_base_of_v<ThreadBasePath, T>)
            loadThread(choices, p);
        else if constexpr (std::is_same_v<T, VToolPath>)
            loadVTool(choices, p);
        else
            loadChamfer(choices, p);
    });
    return announced;
}

void storeStrategy(const StrategyChoices& choices, Paths& operation)
{
    // Must keep the same branches as loadStrategy, or a kind would be loaded by one set of fields
    // and stored by another. Both thread classes match through ThreadBasePath, where their shared
    // fields are reached.
    asKind(operation, [&](auto& p) {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, Pocket2DPath>)
            storePocket2D(choices, p);
        else if constexpr (std::is_same_v<T, Pocket3DPath>)
            storePocket3D(choices, p);
        else if constexpr (std::is_same_v<T, Relief3DPath>)
            storeRelief(choices, p);
        else if constexpr (std::is_same_v<T, Contour2DBasePath>)
            storeContour(choices, p);
        else if constexpr (std::is_same_v<T, Contour3DPath>)
            storeContour3D(choices, p);
        else if constexpr (std::is_base_of_v<ThreadBasePath, T>)
            storeThread(choices, p);
        else if constexpr (std::is_same_v<T, VToolPath>)
            storeVTool(choices, p);
        else
            storeChamfer(choices, p);
    });
}
