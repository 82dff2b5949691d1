#pragma once
// Where an upload lands on the machine and under which name rules, from
// the machine's model and file type.

#include "ui/device/UploadPurpose.h"

#include <QString>

// Files larger than this travel compressed to a machine whose file type is
// "lz", and get ".lz" appended to their machine path.
constexpr qint64 kLargestUncompressedUpload = 4096;

// The machine path of local file `fileName` uploaded into `machineDir`:
// the name escaped for the machine's command line; firmware images go to
// "/sd/firmware.bin", where the machine looks for them.
QString uploadMachinePath(const QString& machineDir, const QString& fileName, UploadPurpose purpose,
                          const QString& machineFileType, qint64 fileSize);

// The file-name rules of the machine model: the longest name in UTF-8
// bytes and whether Han characters are refused.
struct UploadNameRules
{
    int maxNameBytes = 48;
    bool forbidHan = true;
    QString originalName;
};
UploadNameRules uploadNameRulesFor(int modelCode);
