#include "import/dxf/DxfUnits.h"

namespace dxfwrap {

double millimetresPerUnit(int insunits)
{
    switch (insunits) {
    case 1: // inches
        return 25.4;
    case 2: // feet
        return 304.8;
    case 5: // centimetres
        return 10.0;
    case 6: // metres
        return 1000.0;
    case 8: // micro-inches
        return 25.4e-6;
    case 9: // mils
        return 0.0254;
    case 10: // yards
        return 914.4;
    case 13: // micrometres
        return 0.001;
    case 14: // decimetres
        return 100.0;
    default:
        return 1.0;
    }
}

} // namespace dxfwrap
