#include "machine/transfer/MachineMirror.h"

#include "machine/protocol/MachineArgumentEscape.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

struct MirroredFolder
{
    const char* machinePrefix;
    const char* localName;
};

constexpr MirroredFolder kMirroredFolders[] = {
    {"/sd/gcodes", "GCodes"},
    {"/sd/videos", "Videos"},
};

bool holdsParentSegment(const QString& path)
{
    const QStringList segments = path.split(QLatin1Char('/'));
    return segments.contains(QStringLiteral(".."));
}

} // namespace

QString machineMirrorFolder(const QString& remotePath)
{
    // Uploads name the machine path escaped, downloads plain: both map the
    // plain form, so a name with a space meets its mirror copy either way.
    const QString plain = QString::fromStdString(unescapeMachineArgument(remotePath.toStdString()));
    for (const MirroredFolder& mirrored : kMirroredFolders) {
        const QString prefix = QString::fromLatin1(mirrored.machinePrefix);
        if (!plain.startsWith(prefix))
            continue;
        const QString rest = plain.mid(prefix.size());
        // "/sd/gcodesX/..." is another folder; a ".." segment would leave the mirror.
        if ((!rest.isEmpty() && !rest.startsWith(QLatin1Char('/'))) || holdsParentSegment(rest))
            return {};
        QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString mirrorRoot = base + QLatin1Char('/') + QLatin1String(mirrored.localName);
        // The bare folder maps to the mirror root itself, never to its parent.
        const QString folder = rest.isEmpty() ? mirrorRoot : QFileInfo(mirrorRoot + rest).path();
        if (!QFileInfo::exists(folder))
            QDir().mkpath(folder);
        return folder + QLatin1Char('/');
    }
    return {};
}

bool isMirrorableMachineFile(const QString& plainMachinePath)
{
    for (const QChar c : plainMachinePath)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    const QStringList segments = plainMachinePath.split(QLatin1Char('/'));
    if (segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral("..")))
        return false;
    // A file, not the folder itself.
    if (plainMachinePath.endsWith(QLatin1Char('/')))
        return false;
    return !machineMirrorFolder(plainMachinePath).isEmpty();
}
