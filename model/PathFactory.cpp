/*
 * Picks the operation class for a stored JSON object: it checks that "type" is a whole number in
 * the known range, then switches on it. Kind 15 needs two more keys to decide. The new object
 * keeps its constructor's values until the caller runs fromJson on it with the same object, and
 * ownership passes to the caller.
 */
#include "model/PathFactory.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/JsonFields.h"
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

std::unique_ptr<Paths> createPathForJson(const QJsonObject& object)
{
    const QJsonValue type = object[QStringLiteral("type")];
    // A missing "type" reads as undefined and fails here, as does a number stored as text such as
    // "3".
    if (!type.isDouble())
        return nullptr;
    const double number = type.toDouble();
    // The range test comes first because casting an out-of-range double to int32_t is undefined;
    // in its negated form it also turns away NaN. The second test drops fractions: 2.5 casts to 2,
    // differs and gives null, while 2.0 passes and gives Drill2D.
    if (!(number >= kFirstPathType && number <= kLastPathType) ||
        number != static_cast<int32_t>(number))
        return nullptr;

    switch (static_cast<PathType>(static_cast<int32_t>(number))) {
    case PathType::Pocket2D:
        return std::make_unique<Pocket2DPath>();
    case PathType::Contour2D:
        return std::make_unique<Contour2DPath>();
    case PathType::Drill2D:
        return std::make_unique<Drill2DPath>();
    case PathType::LaserImage:
        return std::make_unique<LaserImagePath>();
    case PathType::LaserVector:
        return std::make_unique<LaserVectorPath>();
    case PathType::VCarve:
        return std::make_unique<VCarvePath>();
    case PathType::Relief3D:
        return std::make_unique<Relief3DPath>();
    case PathType::Pocket3D:
        return std::make_unique<Pocket3DPath>();
    case PathType::Contour3D:
        return std::make_unique<Contour3DPath>();
    case PathType::Thread2D:
        return std::make_unique<Thread2DPath>();
    case PathType::Drill3D:
        return std::make_unique<Drill3DPath>();
    case PathType::RotationRelief:
        return std::make_unique<RotationReliefPath>();
    case PathType::Thread3D:
        return std::make_unique<Thread3DPath>();
    case PathType::Chamfer2D:
        return std::make_unique<Chamfer2DPath>();
    case PathType::Chamfer3D:
        return std::make_unique<Chamfer3DPath>();
    case PathType::Rotation4D:
        if (!JsonFields::toBool(object[QStringLiteral("rotationV4D")]) &&
            object.contains("pocket_strategy"))
            return std::make_unique<RotationVReliefPath>();
        return std::make_unique<RotationV4DPath>();
    case PathType::VTool:
        return std::make_unique<VToolPath>();
    case PathType::TangentialCut:
        return std::make_unique<TangentialCutPath>();
    }
    // Not reached while each number from kFirstPathType to kLastPathType has a case above; raising
    // the last number without adding a case would end here.
    return nullptr;
}
