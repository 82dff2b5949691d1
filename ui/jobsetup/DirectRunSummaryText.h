#pragma once
// The direct-run summary's three lines, from the job's one record of
// choices: the work origin with its base, the levelling grid and the
// Z-probe point with the origin it is measured from.

#include <QString>

class MachiningTaskConfig;

struct DirectRunSummaryText
{
    QString origin;
    QString leveling;
    QString zProbe;
};

DirectRunSummaryText directRunSummaryText(const MachiningTaskConfig& config);
