#include "import/dxf/DxfUnits.h"

namespace dxfwrap {

namespace {

struct DrawingUnit
{
    int code;
    double millimetres;
};

// $INSUNITS codes: 1 inches, 2 feet, 5 centimetres, 6 metres, 8
// micro-inches, 9 mils, 10 yards, 13 micrometres, 14 decimetres.
constexpr DrawingUnit kUnits[] = {{1, 25.4},   {2, 304.8},  {5, 10.0},   {6, 1000.0}, {8, 25.4e-6},
                                  {9, 0.0254}, {10, 914.4}, {13, 0.001}, {14, 100.0}};

} // namespace

double millimetresPerUnit(int insunits)
{
    for (const DrawingUnit& unit : kUnits)
        if (unit.code == insunits)
            return unit.millimetres;
    return 1.0;
}

} // namespace dxfwrap
