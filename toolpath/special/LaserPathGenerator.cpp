#include "LaserPathGenerator.h"

LaserPathGenerator::PreviewMap LaserPathGenerator::generateToScene(LaserVectorParam&, int& code)
{
    code = kNotAvailable;
    return {};
}

LaserPathGenerator::PreviewMap LaserPathGenerator::generateToScene1(LaserImageParam&, int& code)
{
    code = kNotAvailable;
    return {};
}
