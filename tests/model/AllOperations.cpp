#include "AllOperations.h"

#include "Chamfer2DPath.h"
#include "Chamfer3DPath.h"
#include "Contour2DPath.h"
#include "Contour3DPath.h"
#include "Drill2DPath.h"
#include "Drill3DPath.h"
#include "LaserImagePath.h"
#include "LaserVectorPath.h"
#include "Pocket2DPath.h"
#include "Pocket3DPath.h"
#include "Relief3DPath.h"
#include "RotationReliefPath.h"
#include "RotationV4DPath.h"
#include "RotationVReliefPath.h"
#include "TangentialCutPath.h"
#include "Thread2DPath.h"
#include "Thread3DPath.h"
#include "VCarvePath.h"
#include "VToolPath.h"

#include <typeinfo>

namespace {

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
    for (const OperationKind& kind : allOperationKinds())
        if (typeid(path) == typeid(*kind.make()))
            return kind.className;
    return typeid(path).name();
}
