#pragma once
// The machine's directory-listing reply as the file browser reads it, and
// the conversion of its rows into table items. Widget-free.
//
// A reply is lines separated by CR LF, each "name size yyyyMMddhhmmss" (runs
// of spaces allowed, further fields ignored); a folder's name ends with "/".
// The machine's own folders ".lz/" and ".md5/" are never shown. Names stay
// exactly as listed, escape bytes included.

#include "ui/device/storage/FileItem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace storage_listing {

// The rows (name, size, time) of a reply, in reply order.
QVector<QStringList> parseListing(const QByteArray& reply);

// "0 B", "1023 B", "1.50 KB", "5.50 MB", "1.00 GB": binary multiples.
QString formatFileSize(qint64 bytes);
// "yyyy-MM-dd hh:mm:ss" from fourteen digits; any other text unchanged.
QString formatDateTime(const QString& text);
// The item of one row under `folder` (which ends with "/"); false for a row
// of fewer than three texts.
bool itemFromRow(const QString& folder, const QStringList& row, FileItem& item);
QVector<FileItem> itemsFromRows(const QString& folder, const QVector<QStringList>& rows);

// The bytes 0x01 to 0x05 the machine's names carry shown as the space, "?",
// "*", "!" and "~" they stand for. Display only: requests use the listed name.
QString displayName(const QString& listed);
// A name as machine commands and listings carry it: space, "?", "*", "!" and
// "~" as the bytes 0x01 to 0x05.
QString escapedName(const QString& plain);

} // namespace storage_listing
