#pragma once
// The machine's storage gauge from the sizes its status reports (MB):
// hidden while the total is 0; otherwise "Storage:[used/allGB]" with two
// decimals and the used share in percent, rounded half up and capped at
// 100.

#include <QString>
#include <QtGlobal>

struct StorageUseReadOut
{
    bool shown = false;
    QString text;
    int percent = 0;
};

StorageUseReadOut storageUseReadOut(quint32 usedMb, quint32 totalMb);
