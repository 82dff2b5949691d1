// The drawing side of the tri-dexel preview.
#include "MillingTridexelPreviewState.h"

namespace cutsim {

void MillingTridexelPreview::Draw()
{
}

void MillingTridexelPreview::releaseGL()
{
}

} // namespace cutsim
