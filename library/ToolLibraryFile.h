#pragma once
// The tool library exchange file (".tlslibrary"): a subtree of tool groups
// with their cutters and cutting data, then the materials that cutting data
// names. A QDataStream at Qt 5.15's version over the whole file, big-endian,
// with no header and no version field:
//
//   group count, groups (id, name, parent id, cutter count, cutters),
//   material count, materials (key, id, category id, name, date, official)
//
// A cutter is its id, name, number, type, thirteen dimensions, metal duty
// and its cutting-data entries (ToolProperties' own stream form). The
// materials stand in ascending order of their key, each once.
//
// The reader trusts nothing in the file: every count must fit in the bytes
// that are left (a huge count fails before anything is allocated), and any
// short or corrupt read fails the whole file, so a caller never acts on
// half of one.

#include "library/MaterialObj.h"
#include "model/Tools.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace ToolLibraryFile {

struct Content
{
    QList<Tools> groups;                  // in the file's order
    QMap<QString, MaterialObj> materials; // a later key replaces an earlier one
};

// The file's bytes.
QByteArray write(const Content& content);

// Reads a whole file. False (and `content` untouched) when the bytes end
// early or hold an impossible count.
bool read(const QByteArray& bytes, Content& content);

} // namespace ToolLibraryFile
