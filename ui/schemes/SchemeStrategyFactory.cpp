#include "ui/schemes/SchemeStrategyFactory.h"

#include "ui/schemes/SchemeStrategy.h"

#include <utility>

namespace SchemeStrategyFactory {

namespace {

Maker& installedMaker()
{
    static Maker maker;
    return maker;
}

} // namespace

SchemeStrategy* createStrategy(SchemeType type)
{
    if (const Maker& maker = installedMaker())
        if (SchemeStrategy* made = maker(type))
            return made;
    return new SchemeStrategy(type);
}

Maker setMaker(Maker maker)
{
    return std::exchange(installedMaker(), std::move(maker));
}

} // namespace SchemeStrategyFactory
