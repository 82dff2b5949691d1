#include "VPathGenerator.h"

VPathGenerator::PreviewMap VPathGenerator::generateToScene(int& result)
{
    result = kNotAvailable;
    return {};
}
