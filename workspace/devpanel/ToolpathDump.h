#pragma once
// The toolpath dump of the panel's "ArcFitter" item: every toolpath line
// mesh of the active coordinate system's operations as a block of points
// with their colours, for looking at what arc fitting gets to see, the
// meshes read in the scene of the workspace handed in.
#include <string>

class Application;

// "<home>/BwkPaths.txt".
std::string toolpathDumpPath();
// The dump's text: per kept mesh "path_ n(count:k):" then one line per
// point, x y z with 16 decimals, r g b with 2, in the C notation whatever
// the locale. Meshes that are missing or not toolpath polylines are left
// out and not numbered.
std::string toolpathDumpText(Application& app);
// Writes the dump over `path` (an old file stays when the write fails);
// false, with the failure on the standard error stream, when it cannot.
bool writeToolpathDump(Application& app, const std::string& path);
