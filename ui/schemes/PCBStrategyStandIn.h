#pragma once
// The board mode's strategy until the PCB workflow brings its own: kind 5,
// no pages, and a generation it refuses (logged), so a board project never
// runs the generic generation over operations it cannot store.

#include "ui/schemes/core/SchemeStrategy.h"

class PCBStrategyStandIn : public SchemeStrategy
{
public:
    PCBStrategyStandIn() : SchemeStrategy(SchemeType::PCB) {}

    bool prepareToolpathGeneration(ISchemeContext* context, Interaction* facade) override;
};
