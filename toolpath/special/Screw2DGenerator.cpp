#include "Screw2DGenerator.h"

int Screw2DGenerator::CreateThreadMesh(Screw2DPara&)
{
    return kNotAvailable;
}
