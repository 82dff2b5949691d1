#include "DexelVisualizer.h"

namespace cutsim {

void DexelVisualizer::Initialize(const DexelVisualizerOptions& given)
{
    options = given;
    needsInitialize = false;
}

void DexelVisualizer::Update()
{
    if (needsInitialize)
        Initialize(options);
}

void DexelVisualizer::Draw()
{
    if (needsInitialize)
        Initialize(options);
}

} // namespace cutsim
