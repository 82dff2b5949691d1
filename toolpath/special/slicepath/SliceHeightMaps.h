#pragma once
// Height maps of the slice-path generator as images: an 8-bit grey BMP,
// the first height row at the top.

#include <string>
#include <vector>

// Heights scaled to 0 ... 254 between their lowest and highest value,
// 255 for a height within 0.001 of `noData`. The file is replaced only when
// complete. False for a size that is not rows x cols (or negative), or a
// file that cannot be written.
bool saveHeightMapBMP(const std::string& path, const std::vector<float>& heights, int rows,
                      int cols, float noData);
