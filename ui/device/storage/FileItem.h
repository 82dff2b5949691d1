#pragma once
// One entry of a machine folder as the file browser holds it. `path` is the
// entry's identity: the model matches items between its lists, carries names
// and check flags over and removes them by exact equality of `path`.

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVector>

enum FileItemType : int {
    Directory = 0,
    GCode = 1,
    Video = 2,
    Image = 3,
    Other = 4,
};

struct FileItem
{
    QString name;     // last segment of the path, as listed
    QString path;     // full machine path; a folder's ends with "/"
    QString sizeText; // the Size column's text
    qint64 size = 0;
    QDateTime modified;
    int type = Directory;
    bool selected = false;
};

Q_DECLARE_METATYPE(FileItem)
Q_DECLARE_METATYPE(QVector<FileItem>)

// Registers FileItem and QVector<FileItem> for QVariant and queued signals
// under their own names; cheap to call more than once.
void registerFileItemTypes();
