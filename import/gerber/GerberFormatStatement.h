#pragma once
// The format statement (%FS...*%) both Gerber readers take: zero omission,
// notation and the integer and decimal digit counts of every coordinate.

#include <string>

struct GStruct;

// Reads `word` ("FS" and its letters and digits; X and Y are passed over)
// into the layer. Throws std::runtime_error when it is incomplete, gives
// no digit counts, or asks for incremental notation (`incrementalRefusal`,
// each reader's own text for it).
void readFormatStatement(GStruct& g, const std::string& word, const char* incrementalRefusal);
