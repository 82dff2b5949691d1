/*
 * Turns tool groups, their cutters and a material map into one byte array and back. The two
 * directions mirror each other: write nests groups, cutters and entries, and read, readGroup and
 * readCutter take the same fields in the same order, so a change on one side needs the same change
 * on the other. Each list is preceded by its count, which readCount checks against the bytes left
 * before a loop starts. Results build up in local objects and reach the caller's objects after the
 * last check has passed.
 */
#include "library/ToolLibraryFile.h"

#include <QDataStream>

namespace {

// Both directions must set this same version, because it fixes how QDataStream encodes its values;
// left unset, the encoding would follow the Qt the program is built with.
constexpr QDataStream::Version kToolFileVersion = QDataStream::Qt_5_15;

// The fewest bytes each record can take: a string is at least its 4-byte
// count, an int 4 bytes, a double 8 and a bool 1.
constexpr qint64 kMinGroupBytes = 3 * 4 + 4;
// Comes to 8 + 8 + 104 + 4 + 4 = 128 bytes. A minimum larger than the smallest real record would
// make readCount refuse good files, so it has to follow the fields writeCutter writes.
constexpr qint64 kMinCutterBytes = 2 * 4 + 2 * 4 + 13 * 8 + 4 + 4;
constexpr qint64 kMinEntryBytes = 3 * 4 + 3 * 4 + 3 * 8 + 4 + 1 + 4;
constexpr qint64 kMinMaterialBytes = 5 * 4 + 1;

void writeCutter(QDataStream& out, const Tool& tool)
{
    out << tool.getId() << tool.getToolName() << qint32(tool.getToolNumber())
        << qint32(tool.getToolType());
    // The position in this list is the index in readCutter's values array: the handle diameter is
    // 0, the drill diameter 12.
    for (double value :
         {tool.getHandleDiameter(), tool.getStickoutLength(), tool.getShoulderLength(),
          tool.getFluteLength(), tool.getDiameter(), tool.getTipDiameter(), tool.getCornerRadius(),
          tool.getAngle(), tool.getHalfAngle(), tool.getThreadSpecification(), tool.getPitch(),
          tool.getThreadAngle(), tool.getDrillDiameter()})
        out << value;
    out << qint32(tool.getMetalDuty());
    const QList<ToolProperties> entries = tool.getToolProperties();
    out << qint32(entries.size());
    for (const ToolProperties& entry : entries)
        out << entry;
}

// A count read from the stream, refused when negative records are meant as
// none, or when that many records could not fit in what is left.
bool readCount(QDataStream& in, qint64 minRecordBytes, qint32& count)
{
    in >> count;
    // A failed read sets the count to 0, which the next test would take for an empty list.
    if (in.status() != QDataStream::Ok)
        return false;
    if (count <= 0) {
        count = 0;
        return true;
    }
    const qint64 left = in.device()->bytesAvailable();
    // With 1000 bytes left and 128 per cutter the limit is 1000 / 128 = 7, so a count of 7 passes
    // and 8 is refused.
    return qint64(count) <= left / minRecordBytes;
}

bool readCutter(QDataStream& in, Tool& tool)
{
    QString id, name;
    qint32 number = 0, type = 0, metalDuty = 0;
    double values[13] = {};
    in >> id >> name >> number >> type;
    for (double& value : values)
        in >> value;
    in >> metalDuty;
    qint32 count = 0;
    // The stream keeps its first error, so the status test inside readCount also covers the fixed
    // fields read above.
    if (!readCount(in, kMinEntryBytes, count))
        return false;
    QList<ToolProperties> entries;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ToolProperties entry;
        in >> entry;
        entries << entry;
    }
    if (in.status() != QDataStream::Ok)
        return false;
    tool.setId(id);
    tool.setToolName(name);
    tool.setToolNumber(number);
    tool.setToolType(type);
    tool.setHandleDiameter(values[0]);
    tool.setStickoutLength(values[1]);
    tool.setShoulderLength(values[2]);
    tool.setFluteLength(values[3]);
    tool.setDiameter(values[4]);
    tool.setTipDiameter(values[5]);
    tool.setCornerRadius(values[6]);
    tool.setAngle(values[7]);
    tool.setHalfAngle(values[8]);
    tool.setThreadSpecification(values[9]);
    tool.setPitch(values[10]);
    tool.setThreadAngle(values[11]);
    tool.setDrillDiameter(values[12]);
    tool.setMetalDuty(metalDuty);
    tool.setToolProperties(entries);
    return true;
}

bool readGroup(QDataStream& in, Tools& group)
{
    QString id, name, parentId;
    in >> id >> name >> parentId;
    qint32 count = 0;
    if (!readCount(in, kMinCutterBytes, count))
        return false;
    QList<Tool> tools;
    for (qint32 i = 0; i < count; ++i) {
        Tool tool;
        if (!readCutter(in, tool))
            return false;
        tools << tool;
    }
    group.setId(id);
    group.setName(name);
    group.setParentId(parentId);
    group.setTools(tools);
    return true;
}

} // namespace

namespace ToolLibraryFile {

QByteArray write(const Content& content)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kToolFileVersion);
    out << qint32(content.groups.size());
    for (const Tools& group : content.groups) {
        const QList<Tool> tools = group.getTools();
        out << group.getId() << group.getName() << group.getParentId() << qint32(tools.size());
        for (const Tool& tool : tools)
            writeCutter(out, tool);
    }
    out << qint32(content.materials.size());
    for (auto it = content.materials.cbegin(); it != content.materials.cend(); ++it) {
        const MaterialObj& material = it.value();
        // The map key is written as a field of its own, since read inserts under it and does not
        // derive it from materialId.
        out << it.key() << material.materialId << material.materialInfoId
            << material.materialSubcategoryName << material.lastUpdateDate << material.official;
    }
    return bytes;
}

bool read(const QByteArray& bytes, Content& content)
{
    QDataStream in(bytes);
    in.setVersion(kToolFileVersion);
    Content parsed;
    qint32 count = 0;
    if (!readCount(in, kMinGroupBytes, count))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        Tools group;
        if (!readGroup(in, group))
            return false;
        parsed.groups << group;
    }
    if (!readCount(in, kMinMaterialBytes, count))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        QString key;
        MaterialObj material;
        in >> key >> material.materialId >> material.materialInfoId >>
            material.materialSubcategoryName >> material.lastUpdateDate >> material.official;
        if (in.status() != QDataStream::Ok)
            return false;
        parsed.materials.insert(key, material);
    }
    content = parsed;
    return true;
}

} // namespace ToolLibraryFile
