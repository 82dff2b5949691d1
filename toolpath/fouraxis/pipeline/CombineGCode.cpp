/*
 * Splices the stage programs line by line into one text while tracking the pose the machine holds
 * after each motion. CombineGCode checks its input, then a Combination made for that one call
 * writes tool change, body, retract and stop for each section. Two frames meet here: a section's
 * modal values are the stage's own, while current_ is the machine's and includes the whole-turn A
 * shift. The first opening rapid is copied as it stands; once a position is known, a later opening
 * goes through handoff, which sets the shift for the rest of that section.
 */
#include "toolpath/fouraxis/pipeline/CombineGCode.h"

#include "toolpath/fouraxis/contours/PipelineMessages.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/LineMotionReader.h"
#include "toolpath/gcode/WordReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace FourAxisPipeline {
namespace {

constexpr const char* kBlank = " \t\n\v\f\r";

// An all-blank line gives an empty view. The result points into the caller's text and starts at
// its first non-blank, which shiftedA relies on to map columns back.
std::string_view trimmed(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(kBlank) - first + 1);
}

// The pattern must fill the whole trimmed line: "T12 M6" and "T12M6" match, "T12 M6 ; drill" does
// not.
bool isToolChange(std::string_view t)
{
    if (t.empty() || t[0] != 'T')
        return false;
    std::size_t i = 1;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
    while (i < t.size() && std::strchr(kBlank, t[i]) != nullptr)
        ++i;
    return t.substr(i) == "M6";
}

struct MotionWords
{
    // Indexed X, Y, Z, A like the modal values; true only for a word on this very line, not for a
    // value carried over.
    bool given[4] = {false, false, false, false};
};

// The blank-delimited text around column: what a refused word looked like.
std::string textAround(std::string_view line, std::size_t column)
{
    // For "G1 X1..2 Y3" and column 3, the blanks at 2 and 8 bound the word, giving "X1..2".
    const std::size_t from = line.find_last_of(kBlank, column);
    const std::size_t first = from == std::string_view::npos ? 0 : from + 1;
    const std::size_t end = std::min(line.find_first_of(kBlank, column), line.size());
    return std::string(line.substr(first, end - first));
}

// Takes the X, Y, Z, A words of a motion line, as `reader` read them (or
// refused them: `read` false), into the modal values.
MotionWords takeMotionWords(std::string_view trimmedLine, bool read, MachineAxes& modal,
                            const gcode::WordReader& reader, const std::vector<gcode::Word>& words)
{
    // A refused line that moves must stop the run, because a missed axis word would leave the
    // tracked pose wrong for later checks.
    if (!read)
        throw std::runtime_error(std::string(FourAxisContours::messages::kInvalidCoordinate) +
                                 textAround(trimmedLine, reader.error().column));
    MotionWords given;
    const char* axes = "XYZA";
    for (const gcode::Word& word : words) {
        // The position in "XYZA" is also the index into modal, so Z gives 2. Other letters are
        // passed over, and an axis without a word keeps its earlier value.
        const char* axis = std::strchr(axes, word.letter);
        if (axis == nullptr)
            continue;
        if (!word.inRange)
            throw std::runtime_error(std::string(FourAxisContours::messages::kInvalidCoordinate) +
                                     textAround(trimmedLine, word.column));
        const std::size_t k = std::size_t(axis - axes);
        modal[k] = word.value;
        given.given[k] = true;
    }
    return given;
}

// The first A word's number of the untrimmed line, shifted: `words` are
// the word reader's of the trimmed line, whose columns start at the
// line's first non-blank.
std::string shiftedA(std::string_view line, const std::vector<gcode::Word>& words, double shift)
{
    const auto a = std::find_if(words.begin(), words.end(),
                                [](const gcode::Word& word) { return word.letter == 'A'; });
    // Without an A word the text can stay: the axis holds its last angle, which was already
    // written shifted.
    if (a == words.end())
        return std::string(line);
    // For "  G1 A10.5 F300" and a shift of 360, two leading blanks plus column 3 give 5. The
    // letter stays, 370.50000 replaces the number and " F300" follows; line() later shortens it to
    // 370.5.
    const std::size_t at = line.find_first_not_of(kBlank) + a->column;
    return std::string(line.substr(0, at + 1)) + gcode::fixedText(a->value + shift, 5) +
           std::string(line.substr(at + a->length));
}

std::string renumberedTool(std::string_view line, std::int32_t toolNumber)
{
    // The first match counts, and the digits after it are replaced whatever their count:
    // "number=3|" with tool 12 becomes "number=12|".
    const std::size_t at = line.find("number=");
    if (at == std::string_view::npos)
        return std::string(line);
    const std::size_t digits = at + 7;
    std::size_t end = digits;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9')
        ++end;
    return std::string(line.substr(0, digits)) + std::to_string(toolNumber) +
           std::string(line.substr(end));
}

// One instance serves one run, since run moves out_ away. The safety object is held by reference
// and must outlive the instance.
class Combination
{
public:
    Combination(const GCodeSafety& safety) : safety_(safety) {}

    std::string run(const std::vector<GCodeTextSection>& sections)
    {
        line("; Combined rough / rest / finish four-axis program");
        line("G21");
        line("G90");
        line("G94");
        for (std::size_t n = 1; n <= sections.size(); ++n) {
            const GCodeTextSection& section = sections[n - 1];
            out_ += '\n';
            line(fmt::format(";@KSW|TOOLPATH|number={}|tool_number={}|name={}", n,
                             section.toolNumber, section.name));
            line("; ===== BEGIN " + section.name + " =====");
            line(fmt::format(";@KSW|TOOLPATH_START|toolpath_number={}", n));
            line(fmt::format("T{} M6", section.toolNumber));
            runSection(section);
            // Skipped as long as no section has moved, because there is no known pose to retract
            // from.
            if (hasPosition_) {
                line("; Stage-end safety retract before tool change/end");
                MachineAxes up = current_;
                // Taking the larger height means this step never lowers the tool; if it already
                // stands high enough, checkedRapid writes no move.
                up[2] = std::max(current_[2], handoffHeight(section.toolNumber));
                checkedRapid(section.toolNumber, up, false);
            }
            line("M5");
            line("M9");
            line("; ===== END " + section.name + " =====");
        }
        line("M30");
        return std::move(out_);
    }

private:
    void line(std::string_view text)
    {
        AppendCompactGCodeNumbers(text, out_);
        out_ += '\n';
    }

    // The height of the section's own tool, on the program's grid.
    double handoffHeight(int toolNumber) const
    {
        // Rounded up so that the five decimals written cannot fall below the safe height:
        // 12.345671 becomes 12.34568, where rounding to nearest would give 12.34567.
        return std::ceil(ToolSafeHeight(safety_, toolNumber) * 100000.0) / 100000.0;
    }

    // The check comes before the text, and current_ changes only after both, so the next rapid is
    // tested from the pose this one reached.
    void checkedRapid(int toolNumber, const MachineAxes& target, bool allAxes)
    {
        // With allAxes set, a block is checked and written even for an unchanged pose.
        if (target == current_ && !allAxes)
            return;
        if (!safety_.transitionCheck(toolNumber, current_, target))
            throw std::runtime_error(FourAxisContours::messages::kHandoffRefused);
        std::string text = "G0";
        const char letters[] = {'X', 'Y', 'Z', 'A'};
        // Without allAxes only changed axes get a word: turning from A0 to A90 at a fixed X, Y and
        // Z builds "G0 A90.00000".
        for (std::size_t k = 0; k < 4; ++k)
            if (allAxes || target[k] != current_[k])
                text += fmt::format(" {}{}", letters[k], gcode::fixedText(target[k], 5));
        line(text);
        current_ = target;
    }

    // Modal values, shift and motion reader start afresh for each section, so no modal state leaks
    // in from the stage before; only the machine's pose links them.
    void runSection(const GCodeTextSection& section)
    {
        MachineAxes modal{0.0, 0.0, 0.0, 0.0};
        double shift = 0.0;
        bool firstPending = true;
        gcode::LineMotionReader lines;
        std::uint64_t number = 0;
        const std::string& text = section.text;
        for (std::size_t begin = 0; begin < text.size();) {
            // A last line without a newline ends at the text's size; begin then lands past it and
            // the loop stops.
            const std::size_t end = std::min(text.find('\n', begin), text.size());
            const std::string_view raw(text.data() + begin, end - begin);
            begin = end + 1;
            // Counted before any line is dropped, so the motion reader gets the line numbers of
            // the stage's own text.
            ++number;
            const std::string_view t = trimmed(raw);
            // The combined program writes its own set-up, tool changes and end. A stage's M30 left
            // in place would end the program before the later stages.
            if (t == "G21" || t == "G90" || t == "G94" || t == "M30" || isToolChange(t))
                continue;
            bool read = false;
            const gcode::LineMotionReader::Motion motion = readLine(t, number, lines, read);
            if (motion != gcode::LineMotionReader::Motion::None) {
                const MotionWords words = takeMotionWords(t, read, modal, reader_, words_);
                if (firstPending) {
                    firstPending = false;
                    const bool full =
                        words.given[0] && words.given[1] && words.given[2] && words.given[3];
                    // The opening must name all four axes, or the zeros that modal starts with
                    // would pass for real positions.
                    if (motion != gcode::LineMotionReader::Motion::Rapid || !full)
                        throw std::runtime_error(
                            FourAxisContours::messages::kFirstMotionNotFullRapid);
                    if (hasPosition_) {
                        // The handoff's rapids stand in for this line, so it is not copied as
                        // well.
                        handoff(section.toolNumber, modal, shift);
                        continue;
                    }
                    current_ = modal;
                } else {
                    const double a = modal[3] + shift;
                    // Measured in the machine's frame: from 0, a block to 180 passes and one to
                    // 190 throws.
                    if (hasPosition_ && std::fabs(a - current_[3]) > 180.00001)
                        throw std::runtime_error(FourAxisContours::messages::kBlockTurnsTooFar);
                    // The shift goes into the machine's pose only; modal keeps the stage's own
                    // angle, so the shift is not added twice on later lines.
                    current_ = {modal[0], modal[1], modal[2], a};
                }
                hasPosition_ = true;
                if (shift != 0.0)
                    line(shiftedA(raw, words_, shift));
                else
                    line(raw);
                continue;
            }
            // The closing bar keeps TOOLPATH records from matching.
            if (raw.substr(0, 11) == ";@KSW|TOOL|") {
                line(renumberedTool(raw, section.toolNumber));
                continue;
            }
            line(raw);
        }
    }

    // The motion of trimmed line `t`, its coordinate words read into
    // words_ (`read` false when refused) wherever it moves. A line without
    // parentheses has the same words by our writers' rules, when they read
    // it, as by the motion reader's, which only pass over what ours refuse:
    // it is read once, its words handed to the motion reader. Around a
    // comment ours part the words and the motion reader's join them, so
    // each reads such a line by its own rules.
    gcode::LineMotionReader::Motion readLine(std::string_view t, std::uint64_t number,
                                             gcode::LineMotionReader& lines, bool& read)
    {
        if (t.find_first_of("()") == std::string_view::npos) {
            read = reader_.read(t, words_);
            // When our rules refuse the line, the motion reader still decides whether it moves: a
            // moving line then throws in takeMotionWords, any other is copied as it is.
            return read ? lines.follow(words_, number) : lines.read(t, number);
        }
        const gcode::LineMotionReader::Motion motion = lines.read(t, number);
        if (motion != gcode::LineMotionReader::Motion::None)
            read = reader_.read(t, words_);
        return motion;
    }

    // Retract, turn, cross and plunge onto the stage's opening pose, its A
    // shifted by whole turns to within half a turn of where the machine is.
    void handoff(int toolNumber, const MachineAxes& opening, double& shift)
    {
        const double turns = (current_[3] - opening[3]) / 360.0;
        // Rounds to the nearest whole turn. With the machine at 725 and an opening A of 10, turns
        // is 1.986, the shift 720 and the target 730. The constant just below one half keeps a
        // value barely under half a turn from rounding up in the addition, while an exact half
        // still goes away from zero: 180 against 0 shifts by 360.
        shift =
            360.0 * std::trunc(turns + (turns < 0.0 ? -0.49999999999999994 : 0.49999999999999994));
        const MachineAxes target{opening[0], opening[1], opening[2], opening[3] + shift};
        line(fmt::format("; Safe tool handoff; A shift degrees: {:.0f}", shift));
        MachineAxes pose = current_;
        // The highest of the three, so the first rapid never descends and the last one never
        // climbs.
        pose[2] = std::max({target[2], current_[2], handoffHeight(toolNumber)});
        // Writes all four axes, so the first block after the tool change states the full pose.
        checkedRapid(toolNumber, pose, true);
        // The order matters: A turns and X and Y cross at the retract height, and Z comes down
        // only over the target. Each step is checked on its own, and one that changes nothing is
        // left out.
        pose[3] = target[3];
        checkedRapid(toolNumber, pose, false);
        pose[0] = target[0];
        pose[1] = target[1];
        checkedRapid(toolNumber, pose, false);
        checkedRapid(toolNumber, target, false);
    }

    const GCodeSafety& safety_;
    // Last commanded pose, with A in the machine's shifted angle; meaningful only once
    // hasPosition_ is true.
    MachineAxes current_{0.0, 0.0, 0.0, 0.0};
    bool hasPosition_ = false;
    std::string out_;
    // The stage programs are our own writers' output.
    gcode::WordReader reader_{gcode::ownWriterRules()};
    std::vector<gcode::Word> words_; // reused from line to line
};

} // namespace

std::string CombineGCode(const std::vector<GCodeTextSection>& sections, const GCodeSafety& safety)
{
    // The negated comparison and the finite test together turn away NaN, infinity, zero and
    // negative heights; an empty transitionCheck could not be called later.
    if (!std::isfinite(safety.safeHeight) || !(safety.safeHeight > 0.0) || !safety.transitionCheck)
        throw std::invalid_argument(FourAxisContours::messages::kCombineNeedsSafety);
    if (sections.empty())
        throw std::invalid_argument(FourAxisContours::messages::kCombineNeedsSection);
    // Every tool number is checked before any text is built.
    for (const GCodeTextSection& section : sections)
        if (section.toolNumber < 1)
            throw std::invalid_argument(FourAxisContours::messages::kToolNumberNotPositive);
    return Combination(safety).run(sections);
}

} // namespace FourAxisPipeline
