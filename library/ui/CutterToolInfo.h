#pragma once
// What the cutter library's information panel shows of a cutter: the
// picture of its type and its dimension rows, seven common to every type
// and more by type.

#include <QList>
#include <QString>

class Tool;

namespace CutterToolInfo {

constexpr int kCommonRows = 7;

struct Row
{
    const char* header; // source text, translated in the context "CutterLibWgt"
    QString value;      // numbers with 6 significant digits
};

// "image:url(...);" of the type's picture; empty for an unknown type.
QString pictureStyleSheet(int toolType);
// The common rows, then the type's own.
QList<Row> rows(const Tool& tool);

} // namespace CutterToolInfo
