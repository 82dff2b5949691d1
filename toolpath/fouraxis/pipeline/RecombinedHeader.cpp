/*
 * Rebuilds a program in two passes: the first splits the combined text into tool declarations,
 * toolpath declarations and body, the second copies the header and drops the two lists in at their
 * places. The lists write themselves at most once, so the second pass can offer them at every
 * possible place and the earliest one wins.
 */
#include "toolpath/fouraxis/pipeline/RecombinedHeader.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace FourAxisPipeline {
namespace {

// The lines of text as std::getline splits them, each without a trailing
// carriage return.
std::vector<std::string> recombinedLinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The END line is matched by whole-line comparison and repeats by equality, so a carriage
        // return left here would defeat both.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

bool headerLineBegins(const std::string& line, const char* prefix)
{
    return line.rfind(prefix, 0) == 0;
}

void addDeclarationOnce(std::vector<std::string>& list, const std::string& line)
{
    // Only identical lines count as repeats; two declarations differing in one character both
    // stay.
    if (std::find(list.begin(), list.end(), line) == list.end())
        list.push_back(line);
}

// One of the two declaration lists, written at most once.
struct DeclarationList
{
    std::vector<std::string> lines;
    bool written = false;

    void writeInto(std::string& out)
    {
        // With both a TIME and an END line in the header, the lists are offered at each; this flag
        // makes the later offers do nothing.
        if (written)
            return;
        written = true;
        for (const std::string& line : lines)
            out += line + '\n';
    }
};

} // namespace

const std::string& BuiltInRecombinedHeader()
{
    static const std::string header = ";@KSW|BEGIN\n"
                                      ";@KSW|SCHEMA|v=1.0.0\n"
                                      ";@KSW|CAM|id=Brenwick|name=Brenwick\n"
                                      ";@KSW|UNIT|value=mm\n"
                                      ";@KSW|TIME|seconds=0\n"
                                      ";@KSW|END\n";
    return header;
}

std::string AssembleRecombinedProgram(const std::string& combined, const std::string& header)
{
    DeclarationList tools;
    DeclarationList toolpaths;
    std::string body;
    for (const std::string& line : recombinedLinesOf(combined)) {
        // The closing bar in the prefix matters: without it, TOOLPATH lines would also match here
        // and land among the tools.
        if (headerLineBegins(line, ";@KSW|TOOL|"))
            addDeclarationOnce(tools.lines, line);
        else if (headerLineBegins(line, ";@KSW|TOOLPATH|"))
            addDeclarationOnce(toolpaths.lines, line);
        else
            body += line + '\n';
    }

    std::string out;
    bool ended = false;
    for (const std::string& line :
         recombinedLinesOf(header.empty() ? BuiltInRecombinedHeader() : header)) {
        const bool time = headerLineBegins(line, ";@KSW|TIME|");
        // Tools go out before the TIME line is copied and toolpaths after it, giving tools, TIME,
        // toolpaths, END for the built-in header.
        if (time)
            tools.writeInto(out);
        if (line == ";@KSW|END") {
            tools.writeInto(out);
            toolpaths.writeInto(out);
            ended = true;
        }
        out += line + '\n';
        if (time)
            toolpaths.writeInto(out);
    }
    // Without an END line, a list already placed around TIME is not repeated here; only what is
    // still unwritten goes out before the added END.
    if (!ended) {
        tools.writeInto(out);
        toolpaths.writeInto(out);
        out += ";@KSW|END\n";
    }
    out += '\n';
    out += body;
    return out;
}

} // namespace FourAxisPipeline
