#pragma once
// The program's own running time: the seconds that the CAM side's export
// writes into the job header (";@KSW|TIME|seconds=..."). The header comes
// from the file, so only a finite time above 0 and at most thirty days
// counts; anything else reads as unknown (0). Pure, tested without a
// window.

#include <QStringList>

// Upper bound of a believable job: thirty days.
constexpr double kMaxProgramSeconds = 30.0 * 24.0 * 3600.0;

// `firstLines` are the file's first lines as the text view keeps them; the
// header starts on the first. 0 when the header gives no usable time.
double programSecondsFromHeader(const QStringList& firstLines);
