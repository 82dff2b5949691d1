#pragma once
// The laser parameters of a silkscreen process brought to their defaults
// where they are missing; the mode, which only marks lines, is set back
// to "Line" whatever it held. Values present stay, even out of range.

class PCBLayerStrategyInfo;

class PCBLaserStrategy
{
public:
    PCBLaserStrategy() = delete;

    // True when it wrote anything.
    static bool ensureDefaults(PCBLayerStrategyInfo& process);
};
