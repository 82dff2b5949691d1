#pragma once
// The developer image filter behind FBVH::runCLTest: every pixel at least
// 20 from the border takes, per channel, the minimum of the 41 x 41 pixels
// around it; border pixels are copied. Pixels are three interleaved 8-bit
// channels. Results are 0 (device ran), -1 (no OpenCL platform) or 1 (a
// failed step, its line printed); `result` is written only on 0.

#include <cstdint>
#include <vector>

namespace fbvh {

int runImageMaxFilter(const std::vector<uint8_t>& pixels, int width, int height,
                      std::vector<uint8_t>& result);
// The processor twin.
void imageMaxFilter(const std::vector<uint8_t>& pixels, int width, int height,
                    std::vector<uint8_t>& result);

} // namespace fbvh
