#pragma once
// One status line of the controller read on its own into a flat record,
// for callers that hold a raw line rather than the status manager's
// record. It never fails: a number that does not read is 0, an unknown
// key is skipped, and a line without "|" gives only a state.

#include <QByteArray>
#include <QString>
#include <QVector>

struct ParsedMachineStatus
{
    QString state;
    QVector<double> machinePosition; // "MPos:"
    QVector<double> workPosition;    // "WPos:"
    QVector<double> feed;            // "F:"
    QVector<double> spindle;         // "S:"
    int toolNumber = -1;             // "T:" value 1
    double toolLength = 0;           // "T:" value 2
    double probeVoltage = 0;         // "W:" value 1
    QVector<double> laser;           // "L:"
    QVector<double> playback;        // "P:"
    int aValue = 0;                  // "A:"
    double levelingMaxDelta = 0;     // "O:"
    int hValue = 0;                  // "H:"
    QVector<int> modelFields;        // "C:"
    QString rawText;                 // the whole line, trimmed
};

// Reads "<State|Key:n,n,...|...>" up to its first NUL byte. A key given
// twice keeps its last value.
ParsedMachineStatus parseMachineStatus(const QByteArray& data);
