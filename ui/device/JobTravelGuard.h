#pragma once
// The Device page's job held to the machine's travel (JobTravelCheck):
// before Run uploads or plays anything, and before a work origin goes to
// the machine. The job is the page's selected local file, read as it
// would run from where the machine stands; a job the machine holds only
// on its card is not read here.

#include <QString>

class SafetyManager;

struct JobTravelAsk
{
    QString jobPath;         // the local job file; empty: no job
    bool zFromProbe = false; // the run probes the work's top first
    // The probe starts down from where the tool stands now: the job's top
    // above the probed Z 0 is held to the Z travel from there.
    bool probeFromHere = true;
    bool rotary = false;
};

// Why the job may not run under the machine's present work origin; empty
// when it keeps to the travel.
QString jobRunTravelRefusal(SafetyManager& limits, const JobTravelAsk& job);

// Why a work origin at machine X and Y (Z and A staying) may not be set:
// the job would leave the travel from there (Z, whose origin is set after,
// by how far it spans), or, without a job, the origin itself lies outside
// it. Empty when it may.
QString workOriginTravelRefusal(SafetyManager& limits, double originX, double originY,
                                const JobTravelAsk& job);
