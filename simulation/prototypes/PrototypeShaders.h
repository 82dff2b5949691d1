#pragma once
// GLSL sources of the prototypes. Program A (410, with a geometry stage)
// draws a sheet's triangles and, under the first triangle of each cell, a
// wall one unit deep and the cell's floor. Program B (330) is the
// screen-quad program of a mesh list, built but not used for drawing. The
// batch program (410) draws recorded lines and triangles with colour and
// two directional lights. The shaded program A (410) draws the same sheet,
// walls and floors coloured by a lit-sphere texture through the faces'
// view normals, or lit grey without a texture.

extern const char* const kProgramAVertex;
extern const char* const kProgramAGeometry;
extern const char* const kProgramAFragment;
extern const char* const kProgramAShadedGeometry;
extern const char* const kProgramAShadedFragment;
extern const char* const kProgramBVertex;
extern const char* const kProgramBFragment;
extern const char* const kBatchVertex;
extern const char* const kBatchFragment;
