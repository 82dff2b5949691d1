#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Reads a small file from outside (a document downloaded from a machine or
// chosen by the user) whole, but never more than maxBytes of it: a file
// that is larger, or grows past the bound while it is read, is refused
// instead of being loaded into memory or cut short.
enum class BoundedFileRead { Read, CannotOpen, TooLarge, ReadError };

BoundedFileRead readFileBounded(const QString& path, qint64 maxBytes, QByteArray* contents);
