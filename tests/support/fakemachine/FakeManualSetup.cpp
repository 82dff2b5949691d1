/*
 * Loads a FakeMachineCore with replies, card content and motion following for use by hand, and
 * turns typed text into a frame. The setup adds to the core it is given: a card that already holds
 * files keeps them, apart from the configuration file, which is overwritten.
 */
#include "tests/support/fakemachine/FakeManualSetup.h"

#include <cctype>

namespace fakemachine {

namespace {

constexpr uint8_t kManualStatus = 0x81;
constexpr uint8_t kManualInfo = 0x90;

Frame manualFrame(uint8_t type, const std::string& text)
{
    return {type, Bytes(text.begin(), text.end())};
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

} // namespace

void applyManualSetup(FakeMachineCore& core, const ManualSetup& setup)
{
    // An OV1 (C group 3, model code 2) at rest at machine zero: it takes
    // part in the maintenance reminder, so the sequence asks its serial
    // number and running time too.
    core.setReply("?", {manualFrame(kManualStatus, "<Idle|MPos:0,0,0,0|WPos:0,0,0,0|C:3,0,0,0>")});
    core.setReply("model", {manualFrame(kManualInfo, "model = OV1,3,0")});
    core.setReply("version", {manualFrame(kManualInfo, "version = 1.4.2")});
    core.setReply("sn-get", {manualFrame(kManualInfo, "sn = FAKE-0001")});
    core.setReply("sys-time",
                  {manualFrame(kManualInfo, "sys-time-data = 2024/05/01 08:00,120,3600")});
    // Without a file type neither the core's type nor an "ftype" reply is touched.
    if (!setup.fileType.empty()) {
        core.setFileType(setup.fileType);
        core.setReply("ftype", {manualFrame(kManualInfo, "ftype = " + setup.fileType)});
    }
    const std::string config = "# controller configuration\n"
                               "wifi.machine_name = " +
                               setup.machineName + "\n";
    core.putFile("/sd/config.txt", Bytes(config.begin(), config.end()));
    core.putFolder("/sd/gcodes");
    core.setFollowsMoves(true);
}

bool parseFrameText(const std::string& text, Frame& frame)
{
    const auto colon = text.find(':');
    // The first colon must follow one or two digits, which also keeps the type within a byte.
    if (colon == std::string::npos || colon == 0 || colon > 2)
        return false;
    int type = 0;
    for (size_t i = 0; i < colon; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return false;
        // "81" gives 8, then 8 * 16 + 1 = 129, which is 0x81.
        type = type * 16 + digit;
    }
    frame.type = uint8_t(type);
    // Only the first colon separates, so those in "81:<Idle|MPos:0>" stay in the payload, which
    // may also be empty. `frame` is left as it was whenever the text is refused.
    frame.payload.assign(text.begin() + long(colon) + 1, text.end());
    return true;
}

} // namespace fakemachine
