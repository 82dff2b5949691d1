#pragma once
// Relative names of read-only program files and where they must resolve,
// below the program's folder: getAppDataPath and every finder built on it
// (the rendering core's renderDataPath) answer the same.

struct DataPathCase
{
    const char* relative;
    const char* expectedBelowProgram;
};

inline constexpr DataPathCase kDataPathCases[] = {
    {"/data/shaders/a.vert", "/data/shaders/a.vert"},
    {"./data/shaders/a.vert", "/data/shaders/a.vert"},
    {"shaders/a.vert", "/data/shaders/a.vert"},
    {"//./data/shaders/a.vert", "/data/shaders/a.vert"},
    {"data/data/x", "/data/data/x"},
    {"../x", "/x"},
    {"shaders//b/../a.vert", "/data/shaders/a.vert"},
};
