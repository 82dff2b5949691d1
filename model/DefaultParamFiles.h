#pragma once
// Where the default-parameter files of the operation kinds live: the
// project defaults folder (the open project's, "<AppData>/PrjPathConfig/")
// and the shipped defaults folder ("<AppData>/configure/"), one JSON object
// per kind named after its class.

#include "model/PathType.h"

#include <QByteArray>
#include <QString>

namespace DefaultParamFiles {

// The application-data folder, without a trailing separator.
QString appDataDir();
// Both end with "/".
QString projectFolder();
QString shippedFolder();

// "Pocket2DPath.json" ... "TangentialCutPath.json"; type 15 is
// "Rotation4DPath.json"; an empty text for a kind outside 0 to 17.
QString fileNameForType(int32_t type);

// Reduces an archive entry name (for example "configure/Pocket2DPath.json")
// to a bare file name that stays inside the folder it is written to: the
// last component after "/" or "\", or an empty text when that is empty,
// "." or "..".
QString bareEntryName(const QString& entryName);

// Writes one "configure/..." entry of a project file into the project
// defaults folder under its bare name, replacing an older file of that name
// atomically. Only ".json" entries are taken. Returns false with an English
// sentence in *error when the name is unusable or the file cannot be written.
bool storeProjectEntry(const QString& entryName, const QByteArray& data, QString* error);

// The default-parameter file of a kind as the program ships it (clearance
// and retract heights above the stock top, a library cutter with its
// cutting data, the kind's depths); empty for a kind outside 0 to 17.
QByteArray builtInDefaults(int32_t type);

// Writes the shipped default of every kind that the shipped defaults folder
// lacks, at first start, so that no new operation starts at the stock top.
// A file already there is kept: it may be an administrator's own. Returns
// false with an English sentence in *error when a file cannot be written;
// the files written before it stay.
bool installShippedDefaults(QString* error);

} // namespace DefaultParamFiles
