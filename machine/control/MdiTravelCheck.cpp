#include "machine/control/MdiTravelCheck.h"

#include "machine/control/MotionController.h"
#include "machine/protocol/CNCStateManager.h"

#include <cctype>
#include <string_view>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// A line of G-code begins with a word (a letter, blanks allowed, then a
// number), a comment, block delete or a program marker; the machine's own
// commands begin with a word of letters or with "$" or "?".
bool isGCode(std::string_view line)
{
    if (line.empty())
        return false;
    const char first = line.front();
    if (first == '/' || first == '(' || first == ';' || first == '%' || first == '#' ||
        first == '[')
        return true;
    if (!std::isalpha(static_cast<unsigned char>(first)))
        return false;
    std::size_t i = 1;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i == line.size())
        return i > 1 || line.size() == 1;
    const char next = line[i];
    return std::isdigit(static_cast<unsigned char>(next)) || next == '-' || next == '+' ||
           next == '.' || next == '#' || next == '[';
}

void standing(const CNCStatus& status, double out[4])
{
    out[0] = status.machinePos.x;
    out[1] = status.machinePos.y;
    out[2] = status.machinePos.z;
    out[3] = status.machinePos.a;
}

void originOf(const AxisPosition& offset, double out[4])
{
    out[0] = offset.x;
    out[1] = offset.y;
    out[2] = offset.z;
    out[3] = offset.a;
}

const cutsim::Word* wordOf(const std::vector<cutsim::Word>& words, char letter)
{
    for (const cutsim::Word& word : words)
        if (word.letter == letter)
            return &word;
    return nullptr;
}

// The machine point of the work origin a G10 L2 or L20 line sets: L2
// names it in the machine's frame, L20 by what the machine's present
// position is to read. Its axis words are absolute whatever the distance
// mode. Axes the line does not name are left out of the box.
TravelBox originSetBy(const std::vector<cutsim::Word>& words, double unitScale, const double at[4])
{
    TravelBox box;
    // Units the line itself names hold for its own words.
    for (const cutsim::Word& word : words) {
        if (word.letter == 'G' && (word.value == 20 || word.value == 21))
            unitScale = word.value == 20 ? 25.4 : 1.0;
    }
    const cutsim::Word* l = wordOf(words, 'L');
    if (!l || (l->value != 2 && l->value != 20))
        return box;
    for (int i = 0; i < 4; ++i) {
        const cutsim::Word* word = wordOf(words, "XYZA"[i]);
        if (!word)
            continue;
        const double value = word->value * (i < 3 ? unitScale : 1.0);
        box.add(i, l->value == 2 ? value : at[i] - value);
    }
    return box;
}

} // namespace

MdiTravelCheck::MdiTravelCheck() = default;
MdiTravelCheck::~MdiTravelCheck() = default;

bool MdiTravelCheck::relativeMode() const
{
    return m_path && m_path->relative();
}

bool MdiTravelCheck::inchUnits() const
{
    return m_path && m_path->inches();
}

std::string MdiTravelCheck::refusal(const std::string& line, MotionController& motion)
{
    std::string_view code = trimmed(line);
    for (const std::string_view carrier : {std::string_view("buffer "), std::string_view("$J=")}) {
        if (startsWith(code, carrier)) {
            code = trimmed(code.substr(carrier.size()));
            break;
        }
    }
    if (!isGCode(code))
        return std::string();
    const CNCStateManager& state = CNCStateManager::getInstance();
    const CNCStatus status = state.getCurrentStatus();
    double origin[4];
    double at[4];
    originOf(state.getWorkOffset(), origin);
    standing(status, at);
    for (const double value : origin) {
        if (!std::isfinite(value))
            return "The machine work coordinate offset is invalid.";
    }
    if (!m_path)
        m_path = std::make_unique<TravelPath>(origin, at);
    TravelPath trial = *m_path;
    trial.place(origin, at);
    if (!trial.read(code))
        return "Line refused, not sent: " + trial.refusal();
    const std::string limit =
        lineLimitRefusal(trial.lineWords(), trial.inches() ? 25.4 : 1.0, motion.lineLimits());
    if (!limit.empty())
        return "Line refused, not sent: " + limit;
    const std::string why = motion.pathTravelRefusal("Move", trial.lineBox());
    if (!why.empty())
        return why;
    if (trial.lineSetsOrigin()) {
        const TravelBox origin = originSetBy(trial.lineWords(), trial.inches() ? 25.4 : 1.0, at);
        const std::string outside = motion.pathTravelRefusal("Work origin", origin);
        if (!outside.empty())
            return outside;
    }
    *m_path = std::move(trial);
    return std::string();
}
