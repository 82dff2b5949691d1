#pragma once
// The file kinds a drop area accepts, with their extensions and dialog
// filters; the project commands use them to match files to machining modes.

#include <QString>
#include <QStringList>

enum DragFileType { AllFiles = 0, ImageVector = 1, Cad = 2, Pcb = 3, Step = 4 };

namespace DragFileTypes {

// Lower-case extensions without the dot, in the kind's order; none for a
// value outside the enumeration.
QStringList supportedExtensions(int kind);

// The untranslated dialog filter text of a kind.
QString filterText(int kind);

} // namespace DragFileTypes
