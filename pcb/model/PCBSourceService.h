#pragma once
// Where the PCB workflow's layers come from. The workflow makes no derived
// layers yet (registration pins, board outline), so every layer is
// answered as none.

class Graphics;

class PCBSourceService
{
public:
    // Which derived PCB layer the layer is; 0 when it is none.
    static int derivedLayerKind(const Graphics* layer)
    {
        (void)layer;
        return 0;
    }
};
