#pragma once
// The local mirror of the machine's job and video folders under the
// application data folder: "/sd/gcodes" as "GCodes", "/sd/videos" as
// "Videos", subfolders mirrored.
//
// A machine path names a place in the mirror only when it is one of the
// two folders followed by "/" or nothing, with no ".." part: anything
// else could make a machine's reply write outside the mirror.

#include <QString>

// The mirror folder (created when missing, ending in "/") that holds the
// local copy of `machinePath`, which may be escaped; empty when the path
// is not mirrored.
QString machineMirrorFolder(const QString& machinePath);

// Whether a plain machine file path may become a local file: mirrored by
// the rule above, with no "." part either and no control character.
bool isMirrorableMachineFile(const QString& plainMachinePath);
