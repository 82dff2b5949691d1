#include "ui/device/GCodeHeaderCheck.h"

#include <QFile>
#include <QHash>
#include <QLatin1String>

namespace {

constexpr int kHeaderLines = 100;
const QLatin1String kRecordPrefix(";@KSW|");

// The records a complete header holds exactly once.
const char* const kSingleTags[] = {"BEGIN",  "SCHEMA", "MACHINE", "MATERIAL", "STOCK",
                                   "ORIGIN", "CAM",    "TIME",    "END"};
// The records it holds one of per tool and per toolpath.
const char* const kListTags[] = {"TOOL", "TOOLPATH"};

} // namespace

bool isGCodeHeaderComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QHash<QString, int> counts;
    for (int line = 0; line < kHeaderLines && !file.atEnd(); ++line) {
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (!text.startsWith(kRecordPrefix))
            continue;
        const QString tag = text.mid(kRecordPrefix.size()).section(QLatin1Char('|'), 0, 0);
        ++counts[tag];
        if (tag == QLatin1String("END"))
            break;
    }
    for (const char* tag : kSingleTags)
        if (counts.value(QLatin1String(tag)) != 1)
            return false;
    for (const char* tag : kListTags)
        if (counts.value(QLatin1String(tag)) < 1)
            return false;
    return true;
}
