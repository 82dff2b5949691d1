#pragma once
// Plain file and folder operations: recursive delete, recursive file list,
// writing with or without creating the folder, reading. Results only;
// progress and problems go to the log as debug lines.

#include <QByteArray>
#include <QString>
#include <QStringList>

class IOUser
{
public:
    struct MODEL
    {
        static constexpr int fileWrite = 0;
        static constexpr int pathWrite = 1;
    };

    // Removes the folder's entries (links as links, never followed) and
    // then the folder. Hidden entries are not listed, so a folder holding
    // one stays and the result is false. An empty path is false; a missing
    // folder is true.
    static bool DelDir(const QString& folder);
    // Every file below the folder, entries in name order ignoring case,
    // each folder's files in its place; hidden entries and links to folders
    // are left out.
    static QStringList dirFileList(const QString& folder);
    // MODEL::fileWrite: fileWriteFile; MODEL::pathWrite: fileWritePath;
    // any other mode is false.
    static bool fileWrite(const QString& path, const QByteArray& data, int mode);
    // Needs the file's folder to exist.
    static bool fileWriteFile(const QString& path, const QByteArray& data);
    // Creates the missing folders of a new file first.
    static bool fileWritePath(const QString& path, const QByteArray& data);
    // Empty when the file is missing or unreadable.
    static QByteArray fileRead(const QString& path);
};
