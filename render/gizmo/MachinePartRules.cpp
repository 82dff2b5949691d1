/*
 * Decides which fixture models are shown and how far each is shifted from the stock corner. The
 * mode's key list and the selection's flags together pick the parts; shiftFromCorner then turns a
 * key, the stock size and the jaw settings into one vector along the reference axes. Keys are
 * plain strings repeated in the file table, the mode lists, showFlag and the shift branches, so a
 * renamed key must be changed wherever it appears. Results depend only on the arguments and
 * constant tables.
 */
#include "render/gizmo/MachinePartRules.h"

namespace MachinePartRules {

namespace {

// The fourth-axis bed plate's and unit's distance along X for a jaw type.
float bedPlateBase(int jawType)
{
    if (jawType == 1)
        return 71.666664f;
    if (jawType == 2)
        return 76.666664f;
    return 66.666664f;
}

// Types 1 and 2 add 5 and 10 to the base, the same steps as in bedPlateBase and getExtraOffsetY.
// Changing one of the three alone would move the unit, the plate and the jaws against each other.
// Other types, 0 included, get the plain base.
float rotaryUnitBase(int jawType)
{
    if (jawType == 1)
        return 138.0f;
    if (jawType == 2)
        return 143.0f;
    return 133.0f;
}

} // namespace

const std::array<PartFile, 12>& partFiles()
{
    static const std::array<PartFile, 12> files{{
        {"lsk_t", "/../data/predefines/OV1-台面板.stl"},
        {"lsk_l", "/../data/predefines/OV1-靠山.stl"},
        {"4lsk_t", "/../data/predefines/LSK-台面板.stl"},
        {"4lsk_r", "/../data/predefines/LSK-四轴-无尾顶.stl"},
        {"4lsk_l", "/../data/predefines/四轴-尾顶.stl"},
        {"4claw_0", "/../data/predefines/卡爪-上.stl"},
        {"4claw_1", "/../data/predefines/卡爪-下.stl"},
        {"4claw_2", "/../data/predefines/卡爪-左.stl"},
        {"4claw_3", "/../data/predefines/卡爪-右.stl"},
        {"lisko_t", "/../data/predefines/Quenby-台面板.stl"},
        {"lisko4_r", "/../data/predefines/Quenby-四轴-无尾顶.stl"},
        {"lisko_l", "/../data/predefines/Lisko-L型靠山.stl"},
    }};
    return files;
}

const std::array<const char*, 8>& fourAxisKeys()
{
    static const std::array<const char*, 8> keys{
        {"4lsk_t", "4lsk_r", "4lsk_l", "lisko4_r", "4claw_0", "4claw_1", "4claw_2", "4claw_3"}};
    return keys;
}

// "4lsk_t" is in both modes' lists, so that key alone does not settle its place; shiftFromCorner
// needs the mode as well.
const std::array<const char*, 5>& threeAxisKeys()
{
    static const std::array<const char*, 5> keys{
        {"lsk_t", "lsk_l", "lisko_t", "lisko_l", "4lsk_t"}};
    return keys;
}

bool showFlag(const MachinePartSelection& s, const std::string& key)
{
    const std::pair<const char*, bool> flags[] = {
        {"lsk_t", s.showLskT},     {"lsk_l", s.showLskL},       {"lisko_t", s.showLiskoT},
        {"lisko_l", s.showLiskoL}, {"4lsk_t", s.show4LskT},     {"4lsk_r", s.show4LskR},
        {"4lsk_l", s.show4LskL},   {"lisko4_r", s.showLisko4R}, {"4claw_0", s.showClaw0},
        {"4claw_1", s.showClaw1},  {"4claw_2", s.showClaw2},    {"4claw_3", s.showClaw3},
    };
    // The comparison goes through std::string, so it matches characters and not pointers.
    for (const auto& flag : flags)
        if (key == flag.first)
            return flag.second;
    return false;
}

bool wanted(bool fourAxis, const MachinePartSelection& selection, const std::string& key)
{
    bool inMode = false;
    if (fourAxis) {
        for (const char* k : fourAxisKeys())
            inMode = inMode || key == k;
    } else {
        for (const char* k : threeAxisKeys())
            inMode = inMode || key == k;
    }
    // Both conditions count: the selection from enabledDefault gives only "4lsk_t" in three-axis
    // mode, because its other flags belong to keys outside that list.
    return inMode && showFlag(selection, key);
}

// Despite the X in the name, shiftFromCorner applies this value along Z for "4claw_0" and
// "4claw_1" and along Y for "4claw_2" and "4claw_3", and only when jawsAlternate is off.
float getExtraOffsetX(int jawType)
{
    switch (jawType) {
    case 0:
        return 32.0f;
    case 1:
        return 24.0f;
    case 2:
        return 16.0f;
    default:
        return 0.0f;
    }
}

float getExtraOffsetY(int jawType)
{
    if (jawType == 1)
        return 5.0f;
    if (jawType == 2)
        return 10.0f;
    return 0.0f;
}

float anchorOffset(int jawType)
{
    return getExtraOffsetY(jawType);
}

// A height of 20 gives 20 + 15 and a height of 50 gives 50 - 15, both 35.
float calculateOffset(float height)
{
    // The rotary axis sits at one fixed height: a lower stock is lifted and
    // a taller one lowered by the difference.
    if (height < 35.0f)
        return height + (35.0f - height);
    return height - (height - 35.0f);
}

glm::vec3 shiftFromCorner(const std::string& key, bool fourAxis, const glm::vec3& workpiece,
                          const MachinePartSelection& s, const Axes& axes)
{
    const float x = workpiece.x;
    const float y = workpiece.y;
    const float z = workpiece.z;
    const int t = s.jawType;
    const float e = getExtraOffsetX(t);
    const float a = anchorOffset(t);
    const float d = s.jawOffset;
    const bool v = s.variant == 1;
    const float axisHeight = calculateOffset(z);
    const glm::vec3& X = axes.x;
    const glm::vec3& Y = axes.y;
    const glm::vec3& Z = axes.z;

    // Shifts are mostly subtracted, so a positive constant moves the part towards the negative
    // side of its axis. A key that matches no branch leaves the zero vector.
    glm::vec3 p(0.0f);
    if (key == "lsk_t") {
        p -= Z * (z + 16.5f);
    } else if (key == "lisko_t") {
        p -= Y * (v ? 59.5f : 15.0f);
        p -= X * (v ? 108.2f : 18.0f);
        p -= Z * (z + 28.5f);
    } else if (key == "4lsk_t" && !fourAxis) {
        // Has to be tested before the plain "4lsk_t" branch further down, which would otherwise
        // take the three-axis case too.
        p -= Y * (v ? 60.5f : 15.0f);
        p -= X * (v ? 104.2f : 15.2f);
        p -= Z * (z + 29.5f);
    } else if (key == "lsk_l") {
        p -= Y * 15.0f;
        p -= X * 15.0f;
        p -= Z * z;
    } else if (key == "lisko_l") {
        const float k = s.show4LskT ? 15.2f : 15.0f;
        p -= Y * k;
        p -= X * k;
        p -= Z * z;
    } else if (key == "4lsk_t") {
        p -= Y * 74.0f;
        // With type 1 and a jaw offset of 10 the plate moves 71.67 + 10 = 81.67 along -X. Its drop
        // along Z is 35 + 47.5 = 82.5 whatever the stock height.
        p -= X * (bedPlateBase(t) + d);
        p -= Z * (axisHeight + 47.5f);
    } else if (key == "4lsk_r" || key == "lisko4_r") {
        p -= Y * 52.0f;
        p -= X * (rotaryUnitBase(t) + d);
        p -= Z * (axisHeight + 18.0f);
    } else if (key == "4lsk_l") {
        p -= Y * 52.0f;
        // The one shift that uses the stock's X size: the part follows the far end of the stock
        // and ignores jawOffset.
        p += X * x;
        p -= Z * (axisHeight + 18.0f);
    } else if (key == "4claw_0" || key == "4claw_1") {
        // For y = 40 and type 1, e is 24: the normal set gives 44 and -44, which puts the jaws on
        // opposite sides along Z. The alternate set gives -14.5 and 14, so the two swap sides.
        const float b = key == "4claw_0" ? (s.jawsAlternate ? 5.5f - y / 2.0f : y / 2.0f + e)
                                         : (s.jawsAlternate ? y / 2.0f - 6.0f : -y / 2.0f - e);
        p -= Y * 19.0f;
        p += X * 10.0f;
        p -= X * (a + d);
        p -= Z * b;
    } else if (key == "4claw_2" || key == "4claw_3") {
        // The normal set follows the stock's Z size, the alternate set its Y size. For z = 30 and
        // type 1 the normal values are 1 - 15 - 24 = -38 and 15 + 24 + 0.8 = 39.8, on top of the
        // common 19 along Y.
        const float along = key == "4claw_2"
                                ? (s.jawsAlternate ? y / 2.0f - 5.5f : 1.0f - z / 2.0f - e)
                                : (s.jawsAlternate ? 7.0f - y / 2.0f : z / 2.0f + e + 0.8f);
        p -= Y * 19.0f;
        p += X * 10.0f;
        p -= Y * along;
        p -= X * (a + d);
    }
    return p;
}

} // namespace MachinePartRules

MachinePartSelection MachinePartSelection::enabledDefault()
{
    // Flags not set below stay false through the record's own initialisers, so a new flag joins
    // this set only if it is named here or defaults to true.
    MachinePartSelection s;
    s.variant = 0;
    s.show4LskT = true;
    s.show4LskL = true;
    s.showLisko4R = true;
    s.showClaw0 = s.showClaw1 = s.showClaw2 = s.showClaw3 = true;
    s.jawsAlternate = false;
    s.jawType = 1;
    s.jawOffset = 10.0f;
    s.reserved = 0.0f;
    return s;
}
