/*
 * Returns an empty map without reading the record or selected meshes.
 */
#include "ReliefGenerator.h"

ReliefGenerator::PreviewMap ReliefGenerator::generateToScene(ContourParam&, int& result, bool)
{
    result = kNotAvailable;
    return {};
}
