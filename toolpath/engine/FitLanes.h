#pragma once
// Four windows' numbers side by side, in the compiler's vector type, as
// the window search's lane kernel solves them
// (toolpath/engine/WindowLaneKernel.cpp), and what the Hyper fit's
// templates (toolpath/engine/HyperFit.h) need of them.

#include "toolpath/engine/HyperFit.h"

constexpr int kFitLanes = 4;
using FitLanes = double __attribute__((vector_size(kFitLanes * sizeof(double))));
// What comparing two lanes' values gives: all bits set where it holds.
using FitLaneMask = long long __attribute__((vector_size(kFitLanes * sizeof(long long))));

// The bits of a double but its sign.
constexpr FitLaneMask kFitLaneMagnitude = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL,
                                           0x7fffffffffffffffLL, 0x7fffffffffffffffLL};

template <> struct HyperLanes<FitLanes>
{
    using Mask = FitLaneMask;

    static inline __attribute__((always_inline)) void every(Mask& going)
    {
        going = Mask{-1, -1, -1, -1};
    }

    static inline __attribute__((always_inline)) bool any(const Mask& going)
    {
        return going[0] | going[1] | going[2] | going[3];
    }

    // As for one window: not "smaller", so a value that is not a number
    // goes on.
    static inline __attribute__((always_inline)) void whileBelow(Mask& going, const FitLanes& next,
                                                                 const FitLanes& value)
    {
        going &= ~((FitLanes)((Mask)next & kFitLaneMagnitude) >=
                   (FitLanes)((Mask)value & kFitLaneMagnitude));
    }
};
