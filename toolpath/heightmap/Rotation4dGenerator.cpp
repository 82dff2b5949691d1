/*
 * Both entry points answer at once with kNotAvailable and an empty map; neither reads the record
 * nor touches the kept meshes, records or map.
 */
#include "Rotation4dGenerator.h"

Rotation4dGenerator::PreviewMap Rotation4dGenerator::generateToScene(ContourParam&, int& result,
                                                                     bool)
{
    result = kNotAvailable;
    return {};
}

Rotation4dGenerator::PreviewMap Rotation4dGenerator::generateToSceneForNew4d(ContourParam&,
                                                                             int& result, bool)
{
    result = kNotAvailable;
    return {};
}
