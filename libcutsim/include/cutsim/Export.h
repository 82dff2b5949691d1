#pragma once
// libcutsim is built with hidden visibility; only what this macro marks (and
// the linker version script lets through) is part of the shared library.
#if defined(__GNUC__)
#define CUTSIM_EXPORT __attribute__((visibility("default")))
#else
#define CUTSIM_EXPORT
#endif
