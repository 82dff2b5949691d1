#include "toolpath/gcode/LineMotionReader.h"

#include "cutsim/ProgramWords.h"

#include <algorithm>

namespace gcode {

namespace {

// Our writers' lines: upper case words, blanks between them, a comment to
// the line end. Nothing is an error here: a letter without its number
// moves nothing, and the reader of a moving line's coordinates refuses what
// it refuses.
cutsim::WordRules ownLineRules()
{
    cutsim::WordRules rules;
    rules.foldCase = false;
    rules.blanksAfterLetter = false;
    rules.exponent = true;
    return rules;
}

// The piece the interpreter makes of a line that moves.
struct MotionPiece
{
    LineMotionReader::Motion motion = LineMotionReader::Motion::None;

    void straight(bool rapid, const glm::dvec3&, const glm::dvec3&, const glm::dvec3&,
                  const glm::dvec3&)
    {
        motion = rapid ? LineMotionReader::Motion::Rapid : LineMotionReader::Motion::Feed;
    }

    void arc(const glm::dvec3&, const glm::dvec3&, const glm::dvec3&, const glm::dvec3&,
             const cutsim::ArcCentre<double>&, const cutsim::ArcPlaneAxes&, bool, std::int64_t)
    {
        motion = LineMotionReader::Motion::Arc;
    }

    // A drilling cycle's hole is no one move to the line's words.
    void hole(bool, const glm::dvec3&, const glm::dvec3&) {}
};

bool namesMotion(const std::vector<cutsim::Word>& words, const std::vector<std::int32_t>& tenths)
{
    const bool motionCode = std::any_of(tenths.begin(), tenths.end(), [](std::int32_t code) {
        return code == 0 || code == 10 || code == 20 || code == 30;
    });
    return motionCode || std::any_of(words.begin(), words.end(), [](const cutsim::Word& word) {
               return std::string_view("XYZABC").find(word.letter) != std::string_view::npos;
           });
}

} // namespace

LineMotionReader::LineMotionReader() : reader_(ownLineRules())
{
}

LineMotionReader::Motion LineMotionReader::read(std::string_view line, std::uint64_t lineNumber)
{
    reader_.read(line, words_);
    return follow(words_, lineNumber);
}

LineMotionReader::Motion LineMotionReader::follow(const std::vector<cutsim::Word>& words,
                                                  std::uint64_t lineNumber)
{
    cutsim::gWordTenths(words, tenths_);
    if (std::find(tenths_.begin(), tenths_.end(), 280) != tenths_.end())
        return Motion::None;
    MotionPiece piece;
    try {
        const cutsim::LineOutcome outcome =
            cutsim::interpretLine(words, tenths_, lineNumber, state_, piece);
        if (outcome.kind == cutsim::LineOutcome::Kind::BareMotion)
            return motionInForce();
        return piece.motion;
    } catch (const cutsim::ProgramRefusal&) {
        return namesMotion(words, tenths_) ? motionInForce() : Motion::None;
    }
}

LineMotionReader::Motion LineMotionReader::motionInForce() const
{
    switch (state_.motion.motion) {
    case 0:
        return Motion::Rapid;
    case 1:
        return Motion::Feed;
    case 2:
    case 3:
        return Motion::Arc;
    default:
        return Motion::None;
    }
}

} // namespace gcode
