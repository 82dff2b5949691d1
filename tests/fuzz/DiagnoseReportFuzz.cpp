// The machine's diagnose report "{Name:v,v|...}" and its information texts
// (firmware version, model line, serial number, time, tool messages), from a
// hostile machine: any text is taken without failing, and taking the same
// text twice leaves the same record as taking it once. The diagnosis page's
// text reading of a report takes any text too, every key it keeps being a
// name the report held, and every typed value answering without failing.
#include "tests/fuzz/FuzzSupport.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/device/connection/MachineStatusData.h"

#include <QString>

#include <string>

namespace {

// Everything a diagnose report or an information text may set.
std::string summary(const CNCStateManager& state)
{
    const CNCStatus s = state.getCurrentStatus();
    std::string text;
    for (const bool flag : {s.spindle.on,
                            s.laser.enabled,
                            s.diagF1,
                            s.diagG1,
                            s.diagG3,
                            s.autoExtOut,
                            s.diagT1,
                            s.diagR1,
                            s.diagC1,
                            s.diagE1,
                            s.diagE2,
                            s.diagE3,
                            s.diagE4,
                            s.diagE5,
                            s.diagE6,
                            s.diagE7,
                            s.diagE8,
                            s.diagP1,
                            s.diagP2,
                            s.homed,
                            s.diagA2,
                            s.diagI1,
                            s.info.modelFlagBit2})
        text += flag ? '1' : '0';
    for (const double value :
         {s.spindle.targetSpeed, s.laser.power, s.config.fourAxisLayout1, s.config.fourAxisLayout3})
        text += " " + std::to_string(value);
    for (const long long value :
         {(long long)s.vacuum.diagV2, (long long)s.diagF2, (long long)s.diagG5, (long long)s.rssi,
          (long long)s.info.modelCode, (long long)s.info.modelFlags})
        text += " " + std::to_string(value);
    text += "|" + s.info.firmwareVersion + "|" + s.info.modelName + "|" +
            s.info.modelLineFirst.toStdString() + "|" + s.info.modelLineSecond.toStdString() + "|" +
            state.getFtype().toStdString() + "|" + state.getMachingSN().toStdString() + "|" +
            state.getSystime().join(',').toStdString();
    return text;
}

void take(CNCStateManager& state, bool diagnose, const std::string& text)
{
    if (diagnose)
        state.parseDiagnoseReport(text);
    else
        state.parseNormalInfo(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepareQuietCoreApplication();

    fuzz::Input in(data, size);
    const bool diagnose = in.flag();
    const std::string text = in.rest();

    CNCStateManager once;
    CNCStateManager twice;
    for (CNCStateManager* state : {&once, &twice})
        state->setMessageCallback([](int32_t, const std::string&) {});
    take(once, diagnose, text);
    take(twice, diagnose, text);
    take(twice, diagnose, text);
    fuzz::require(summary(once) == summary(twice), "taking a text twice changed the record");

    if (diagnose) {
        const QString report = QString::fromStdString(text);
        const MachineStatusData values = MachineStatusData::fromReport(report);
        for (auto it = values.values.cbegin(); it != values.values.cend(); ++it) {
            fuzz::require(report.contains(it.key()), "a key the report did not hold");
            for (const char* type : {"bool", "int", "float", "text"})
                values.getTypedValue(it.key(), it.value().size() - 1, QString::fromLatin1(type));
        }
        fuzz::require(!values.getTypedValue(QStringLiteral("\x01absent"), 0, QStringLiteral("int"))
                              .isValid() ||
                          report.contains(QStringLiteral("\x01absent")),
                      "a value for a key the report did not hold");
    }
    return 0;
}
