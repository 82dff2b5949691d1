#pragma once
// A written file's bytes and its lines, for tests that check what a writer
// put on the disk.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace brenwick::test {

// The whole file, byte for byte; empty when it cannot be read.
inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of text without their line feeds.
inline std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace brenwick::test
