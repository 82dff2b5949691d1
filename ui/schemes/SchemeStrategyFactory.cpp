#include "ui/schemes/SchemeStrategyFactory.h"

#include "ui/schemes/PCBStrategyStandIn.h"
#include "ui/schemes/core/CNC2DStrategy.h"
#include "ui/schemes/core/CustomSchemeStrategies.h"
#include "ui/schemes/core/LaserStrategy.h"

#include <utility>

namespace SchemeStrategyFactory {

namespace {

Maker& installedMaker()
{
    static Maker maker;
    return maker;
}

SchemeStrategy* builtIn(SchemeType type)
{
    switch (type) {
    case SchemeType::CNC2D:
        return new CNC2DStrategy();
    case SchemeType::Laser:
        return new LaserStrategy();
    case SchemeType::Relief3D:
    case SchemeType::Relief4D:
    case SchemeType::CNC3D:
        // Guided modes whose own strategies are not built yet: no pages.
        return new SchemeStrategy(type);
    case SchemeType::PCB:
        return new PCBStrategyStandIn();
    case SchemeType::Custom3D:
        return new Custom3DStrategy();
    case SchemeType::Custom4D:
        return new Custom4DStrategy();
    default:
        return new DefaultSchemeStrategy();
    }
}

} // namespace

SchemeStrategy* createStrategy(SchemeType type)
{
    if (const Maker& maker = installedMaker())
        if (SchemeStrategy* made = maker(type))
            return made;
    return builtIn(type);
}

Maker setMaker(Maker maker)
{
    return std::exchange(installedMaker(), std::move(maker));
}

} // namespace SchemeStrategyFactory
