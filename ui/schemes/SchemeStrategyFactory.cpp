#include "ui/schemes/SchemeStrategyFactory.h"

#include "pcb/workflow/wizard/PCBStrategy.h"
#include "project/ProjectRecord.h"
#include "schemes/core/CNC2DStrategy.h"
#include "schemes/core/CNC3DStrategy.h"
#include "schemes/core/CustomSchemeStrategies.h"
#include "schemes/core/LaserStrategy.h"
#include "schemes/core/Relief3DStrategy.h"
#include "ui/schemes/Relief4DStrategy.h"

#include <utility>

namespace SchemeStrategyFactory {

namespace {

Maker& installedMaker()
{
    static Maker maker;
    return maker;
}

SchemeStrategy* builtIn(SchemeType type, const ProjectRecord& project)
{
    switch (type) {
    case SchemeType::CNC2D:
        return new CNC2DStrategy();
    case SchemeType::Laser:
        return new LaserStrategy();
    case SchemeType::Relief3D:
        return new Relief3DStrategy();
    case SchemeType::Relief4D:
        return new Relief4DStrategy();
    case SchemeType::CNC3D:
        return new CNC3DStrategy();
    case SchemeType::PCB:
        return new PCBStrategy(project);
    case SchemeType::Custom3D:
        return new Custom3DStrategy();
    case SchemeType::Custom4D:
        return new Custom4DStrategy();
    default:
        return new DefaultSchemeStrategy();
    }
}

} // namespace

SchemeStrategy* createStrategy(SchemeType type, const ProjectRecord& project)
{
    if (const Maker& maker = installedMaker())
        if (SchemeStrategy* made = maker(type))
            return made;
    return builtIn(type, project);
}

Maker setMaker(Maker maker)
{
    return std::exchange(installedMaker(), std::move(maker));
}

} // namespace SchemeStrategyFactory
