#pragma once
// Diagnosis helpers of the OpenCL BVH queries.

#include <string>

// Names CL_SUCCESS, CL_INVALID_VALUE, CL_OUT_OF_HOST_MEMORY and
// CL_DEVICE_NOT_FOUND; "Unknown error" for anything else.
const char* get_opencl_error_string(int code);

// Writes a float image normalised to 8 bits (negative values white) as an
// image file whose format follows the file name; every channel gets the same
// value. Returns false (with a line on the standard error stream) for a
// channel count other than 1, 3 or 4 or a file that cannot be written.
bool writeFloatImage(const std::string& path, const float* data, int width, int height,
                     int channels);
