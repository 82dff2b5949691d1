#include "BladeGenerator.h"

BladeGenerator::PreviewMap BladeGenerator::generateToScene(ContourParam&, int& index, bool)
{
    index = kNotAvailable;
    return {};
}
