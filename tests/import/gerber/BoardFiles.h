#pragma once
// Board-file fixtures: a reader and a private folder the tests write their
// small Gerber and Excellon files into.

#include "import/gerber/MyGerberParser.h"
#include "tests/import/ImportFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace boardtest {

class BoardFileTest : public importtest::ImportFolder
{
protected:
    // Writes `text` as `name` and reads it with the fixture's reader.
    bool read(const std::string& name, const std::string& text)
    {
        return reader.load(write(name, text));
    }
    const GStruct& layer() const { return reader.layers.at(0); }
    const std::vector<GCommand>& commands() const { return layer().commands; }

    MyGerberParser reader;
};

// The message of the exception `call` throws, or "" when it throws none.
template <typename Call> std::string errorOf(Call call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// A small millimetre layer: format 2.4 absolute with leading zeros left out.
inline std::string gerberLayer(const std::string& body)
{
    return "%FSLAX24Y24*%\n%MOMM*%\n" + body + "M02*\n";
}

} // namespace boardtest
