#pragma once
// The terrain program's GLSL 330 sources: the vertex stage lifts each patch
// grid vertex to the height in the map (flat) or bends it onto the cylinder
// of the stored radius (rotary), morphing between levels of detail; the
// fragment stage shades uncut tops grey, cut surfaces in the colour texture
// and highlights the rims of changed regions. "position" is at location 0.

extern const char* const cdlod_vcontent;
extern const char* const cdlod_fcontent;
