#pragma once
// Whether a node's kind carries one of the MeshType bits (kinds are
// compared for equality unless a mask is meant).

inline bool hasKindBit(int kind, int bit)
{
    return (kind & bit) != 0;
}
