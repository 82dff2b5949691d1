/*
 * Builds the table of operation kinds that tests loop over, and finds an operation's class name by
 * comparing its run-time type with a new object from each entry. The table is built on first use
 * and kept until the program ends, so references to it stay valid. Its order matters, as tests
 * also pick entries by position.
 */
#include "tests/model/AllOperations.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "model/RotationV4DPath.h"
#include "model/RotationVReliefPath.h"
#include "model/TangentialCutPath.h"
#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/VCarvePath.h"
#include "model/VToolPath.h"

#include <typeinfo>

namespace {

// The class is fixed by the template argument and the type number is captured by value, so each
// call of the stored function gives a new object that already carries its number.
template <class Operation> OperationKind kind(const char* name, int32_t type)
{
    return {name, type, [type] {
                auto path = std::make_unique<Operation>();
                path->setType(static_cast<PathType>(type));
                return std::unique_ptr<Paths>(std::move(path));
            }};
}

} // namespace

const std::vector<OperationKind>& allOperationKinds()
{
    // Two classes share type 15, RotationV4DPath and RotationVReliefPath, so the number alone does
    // not identify a class.
    static const std::vector<OperationKind> kinds = {
        kind<Pocket2DPath>("Pocket2DPath", 0),
        kind<Contour2DPath>("Contour2DPath", 1),
        kind<Drill2DPath>("Drill2DPath", 2),
        kind<LaserImagePath>("LaserImagePath", 3),
        kind<LaserVectorPath>("LaserVectorPath", 4),
        kind<VCarvePath>("VCarvePath", 5),
        kind<Relief3DPath>("Relief3DPath", 6),
        kind<Pocket3DPath>("Pocket3DPath", 7),
        kind<Contour3DPath>("Contour3DPath", 8),
        kind<Thread2DPath>("Thread2DPath", 9),
        kind<Drill3DPath>("Drill3DPath", 10),
        kind<RotationReliefPath>("RotationReliefPath", 11),
        kind<Thread3DPath>("Thread3DPath", 12),
        kind<Chamfer2DPath>("Chamfer2DPath", 13),
        kind<Chamfer3DPath>("Chamfer3DPath", 14),
        kind<RotationV4DPath>("RotationV4DPath", 15),
        kind<RotationVReliefPath>("RotationVReliefPath", 15),
        kind<VToolPath>("VToolPath", 16),
        kind<TangentialCutPath>("TangentialCutPath", 17),
    };
    return kinds;
}

std::string classNameOf(const Paths& path)
{
    // typeid on the dereferenced object gives its dynamic type and matches exactly: a class
    // derived from a listed one would not be found.
    for (const OperationKind& kind : allOperationKinds())
        if (typeid(path) == typeid(*kind.make()))
            return kind.className;
    // A class outside the table gets the implementation's own type name, which still shows up in a
    // failed comparison.
    return typeid(path).name();
}
