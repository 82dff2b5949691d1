#include "machine/protocol/ControllerConfigText.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace controller_config {

QMap<QString, QString> parseEntries(const QString& text)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QMap<QString, QString> entries;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            line = line.left(hash).trimmed();
            if (line.isEmpty())
                continue;
        }
        QString key;
        QString value;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            key = line.left(equals).trimmed();
            value = line.mid(equals + 1).trimmed();
        } else {
            const auto match = whitespace.match(line);
            if (!match.hasMatch())
                continue;
            key = line.left(match.capturedStart()).trimmed();
            value = line.mid(match.capturedEnd()).trimmed();
        }
        if (!key.isEmpty())
            entries.insert(key, value);
    }
    return entries;
}

double readFloat(const QMap<QString, QString>& entries, const QString& key, double fallback)
{
    const auto found = entries.constFind(key);
    if (found == entries.constEnd())
        return fallback;
    bool ok = false;
    const double value = found.value().toDouble(&ok); // always the C locale
    return ok ? value : fallback;
}

bool readBool(const QMap<QString, QString>& entries, const QString& key, bool fallback)
{
    const auto found = entries.constFind(key);
    if (found == entries.constEnd())
        return fallback;
    const QString value = found.value().toLower();
    return value == QLatin1String("true") || value == QLatin1String("1") ||
           value == QLatin1String("yes");
}

void load(MachineConfig& config, const QString& text)
{
    const MachineConfig builtIn;
    config.anchor1X = builtIn.anchor1X;
    config.anchor1Y = builtIn.anchor1Y;
    config.anchor2OffsetX = builtIn.anchor2OffsetX;
    config.anchor2OffsetY = builtIn.anchor2OffsetY;
    config.anchorWidth = builtIn.anchorWidth;
    config.anchorLength = builtIn.anchorLength;
    config.worksizeX = builtIn.worksizeX;
    config.worksizeY = builtIn.worksizeY;
    config.rotationOffsetX = builtIn.rotationOffsetX;
    config.rotationOffsetY = builtIn.rotationOffsetY;
    config.rotationOffsetZ = builtIn.rotationOffsetZ;
    config.clearanceX = builtIn.clearanceX;
    config.clearanceY = builtIn.clearanceY;
    config.clearanceZ = builtIn.clearanceZ;
    config.laserModuleOffsetX = builtIn.laserModuleOffsetX;
    config.laserModuleOffsetY = builtIn.laserModuleOffsetY;
    config.spindleMaxTemp.reset();
    config.entries = parseEntries(text);

    const auto& e = config.entries;
    const struct
    {
        const char* key;
        double MachineConfig::*field;
    } doubles[] = {
        {"coordinate.anchor1_x", &MachineConfig::anchor1X},
        {"coordinate.anchor1_y", &MachineConfig::anchor1Y},
        {"coordinate.anchor2_offset_x", &MachineConfig::anchor2OffsetX},
        {"coordinate.anchor2_offset_y", &MachineConfig::anchor2OffsetY},
        {"coordinate.anchor_width", &MachineConfig::anchorWidth},
        {"coordinate.anchor_length", &MachineConfig::anchorLength},
        {"coordinate.worksize_x", &MachineConfig::worksizeX},
        {"coordinate.worksize_y", &MachineConfig::worksizeY},
        {"coordinate.rotation_offset_x", &MachineConfig::rotationOffsetX},
        {"coordinate.rotation_offset_y", &MachineConfig::rotationOffsetY},
        {"coordinate.rotation_offset_z", &MachineConfig::rotationOffsetZ},
        {"coordinate.toolrack_offset_x", &MachineConfig::toolrackOffsetX},
        {"coordinate.toolrack_offset_y", &MachineConfig::toolrackOffsetY},
        {"coordinate.toolrack_z", &MachineConfig::toolrackZ},
        {"coordinate.clearance_x", &MachineConfig::clearanceX},
        {"coordinate.clearance_y", &MachineConfig::clearanceY},
        {"coordinate.clearance_z", &MachineConfig::clearanceZ},
        {"laser_module_offset_x", &MachineConfig::laserModuleOffsetX},
        {"laser_module_offset_y", &MachineConfig::laserModuleOffsetY},
        {"laser_module_offset_z", &MachineConfig::laserModuleOffsetZ},
        {"zprobe.probe_height", &MachineConfig::probeHeight},
    };
    for (const auto& entry : doubles)
        config.*entry.field = readFloat(e, QLatin1String(entry.key), config.*entry.field);

    const double maxTemp = readFloat(e, QStringLiteral("temperature_control.spindle.max_temp"),
                                     std::numeric_limits<double>::quiet_NaN());
    if (std::isfinite(maxTemp))
        config.spindleMaxTemp = maxTemp;
    config.stopOnCoverOpen = readBool(e, QStringLiteral("stop_on_cover_open"), false);
}

} // namespace controller_config
