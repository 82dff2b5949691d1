#pragma once
// How many meshes this process has destroyed so far: a mesh pointer kept
// since the count last changed still points at a live mesh.

#include <cstdint>

std::uint64_t meshesDestroyedSoFar();
// How many meshes live now: what a closed project leaves behind shows here.
std::uint64_t meshesAlive();
