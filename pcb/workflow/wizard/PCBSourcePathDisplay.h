#pragma once
// How the wizard shows where a PCB source came from. Members of an imported
// ZIP archive are registered under "zip:" + the archive's file URL + "!/" +
// the percent-encoded member path; the user reads the archive's local path
// and the member's decoded path instead.

#include <QString>

// The archive's local path + "!/" + the decoded member path for a valid
// archive member key; any other text unchanged.
QString displaySourcePath(const QString& path);

// A tool tip that shows `text` exactly as written: file names come from
// outside, and a name that looks like markup must not be rendered. Empty
// for an empty text.
QString plainTextToolTip(const QString& text);
