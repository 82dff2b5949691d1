#include "ui/device/UploadTarget.h"

#include "machine/protocol/MachineArgumentEscape.h"

QString uploadMachinePath(const QString& machineDir, const QString& fileName, UploadPurpose purpose,
                          const QString& machineFileType, qint64 fileSize)
{
    QString path = machineDir;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += QString::fromStdString(escapeMachineArgument(fileName.toUtf8().toStdString()));
    // Only a firmware update replaces the machine's firmware image: a
    // ".bin" file stored on the card keeps its own name.
    if (purpose == UploadPurpose::Firmware && path.endsWith(QLatin1String(".bin")))
        return QStringLiteral("/sd/firmware.bin");
    if (machineFileType == QLatin1String("lz") && fileSize > kLargestUncompressedUpload)
        path += QStringLiteral(".lz");
    return path;
}

UploadNameRules uploadNameRulesFor(int modelCode)
{
    UploadNameRules rules;
    switch (modelCode) {
    case 2: // OV1
    case 3: // OV1Pro
    case 5: // DV1ATC
    case 6: // DV1
        rules.maxNameBytes = 230;
        rules.forbidHan = false;
        break;
    default:
        break;
    }
    return rules;
}
