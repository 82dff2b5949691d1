#pragma once
// The walk the program measures of this folder share (the header time, the
// cut check, the laser's burn reach): a program text read line by line
// through the one word reader, as the simulation reads it.

#include "cutsim/ProgramRefusal.h"
#include "cutsim/ProgramWords.h"
#include "cutsim/WordReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gcode {

// Hands each line's words and its number (from 1) to `visit`, a line
// end's "\r" left off. A line the reader or the interpreter refuses
// (cutsim::ProgramRefusal) goes to `refused`, which stops the walk when it
// answers true; the measures that pass it over read a program that the
// simulation and the checks refuse by name. Stops after the first line on
// which `done()` answers true.
template <typename Visit, typename Done, typename Refused>
void forEachProgramLine(const std::string& program, Visit&& visit, Done&& done, Refused&& refused)
{
    cutsim::WordReader reader(cutsim::programWordRules());
    cutsim::TapeMarks tape;
    std::vector<cutsim::Word> words;
    std::uint64_t lineNumber = 0;
    std::size_t begin = 0;
    while (begin < program.size()) {
        std::size_t end = program.find('\n', begin);
        if (end == std::string::npos)
            end = program.size();
        std::string_view text(program.data() + begin, end - begin);
        begin = end + 1;
        ++lineNumber;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (lineNumber == 1)
            text = cutsim::withoutByteOrderMark(text);
        // A tape's closing mark ends it; one the program did not open the
        // readers refuse, so it is passed over here as any refused line.
        if (tape.ends(text) && tape.open)
            return;
        try {
            if (cutsim::readProgramLine(reader, text, lineNumber, words, [](char) {})) {
                tape.code = true;
                visit(words, lineNumber);
            }
        } catch (const cutsim::ProgramRefusal& refusal) {
            tape.code = true;
            if (refused(refusal))
                return;
        }
        if (done())
            return;
    }
}

template <typename Visit, typename Done>
void forEachProgramLine(const std::string& program, Visit&& visit, Done&& done)
{
    forEachProgramLine(program, visit, done, [](const cutsim::ProgramRefusal&) { return false; });
}

template <typename Visit> void forEachProgramLine(const std::string& program, Visit&& visit)
{
    forEachProgramLine(program, visit, [] { return false; });
}

} // namespace gcode
