// The controller's configuration file, as the machine hands it over. Its
// entries written back as "key = value" lines read to the same entries, a
// spindle limit is a finite number or none, and loading the same file twice leaves the
// same configuration as loading it once.
#include "tests/fuzz/FuzzSupport.h"

#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/ControllerConfigText.h"
#include "machine/protocol/MachineConfig.h"

#include <cmath>
#include <string>

namespace {

// Every typed field, NaN of either sign written alike.
std::string fields(const MachineConfig& c)
{
    std::string text;
    for (const double value : {c.anchor1X,           c.anchor1Y,
                               c.anchor2OffsetX,     c.anchor2OffsetY,
                               c.anchorWidth,        c.anchorLength,
                               c.worksizeX,          c.worksizeY,
                               c.rotationOffsetX,    c.rotationOffsetY,
                               c.rotationOffsetZ,    c.toolrackOffsetX,
                               c.toolrackOffsetY,    c.toolrackZ,
                               c.clearanceX,         c.clearanceY,
                               c.clearanceZ,         c.laserModuleOffsetX,
                               c.laserModuleOffsetY, c.laserModuleOffsetZ,
                               c.probeHeight,        c.spindleMaxTemp.value_or(-1.0)})
        text += std::isnan(value) ? " nan" : " " + std::to_string(value);
    return text + (c.stopOnCoverOpen ? " stop" : " go");
}

QString written(const QMap<QString, QString>& entries)
{
    QString text;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        text += it.key() + " = " + it.value() + "\n";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepareQuietCoreApplication();

    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QMap<QString, QString> entries = controller_config::parseEntries(text);
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        fuzz::require(!it.key().isEmpty(), "an entry without a key");
        fuzz::require(it.key() == it.key().trimmed() && it.value() == it.value().trimmed(),
                      "an entry keeps blanks at its ends");
    }
    fuzz::require(controller_config::parseEntries(written(entries)) == entries,
                  "entries written back read differently");

    MachineConfig once;
    controller_config::load(once, text);
    fuzz::require(!once.spindleMaxTemp || std::isfinite(*once.spindleMaxTemp),
                  "a spindle limit that is no number");
    MachineConfig twice = once;
    controller_config::load(twice, text);
    fuzz::require(twice.entries == once.entries && fields(twice) == fields(once),
                  "loading a file twice changed the configuration");

    CNCStateManager state;
    state.parseContent(text);
    fuzz::require(state.getMachineConfig().entries == entries,
                  "the machine state holds other entries than the file");
    return 0;
}
