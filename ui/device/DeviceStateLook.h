#pragma once
// How the identity panel draws a machine: the style sheet of a state word
// and the picture of a model code. Words compare exactly; a word outside
// the table has no style sheet of its own (empty), and keeps the last one.

#include <QString>

namespace device_look {

QString stateStyleSheet(const QString& word);
QString pictureStyleSheet(int modelCode);

} // namespace device_look
