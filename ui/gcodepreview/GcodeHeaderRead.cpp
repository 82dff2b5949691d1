/*
 * Turns the opening lines of a job into tool names, toolpath records, stock data and the first
 * tool, spindle and laser commands. readHeader walks the "|"-separated records, chooses a branch
 * by the second piece and lets the small field helpers pull values out of the whole line.
 * findOpeningCommands does not depend on the header and runs regular expressions over the same
 * lines. No parsed data is kept between calls: results go to the caller's containers or the return
 * value.
 */
#include "ui/gcodepreview/GcodeHeaderRead.h"

#include "cutsim/HeaderFields.h"

#include <QRegularExpression>

#include <optional>
#include <string>
#include <string_view>

namespace gcodeheader {

namespace {

// The field's text as the one header reader finds it (the first
// occurrence of a key counts); a null QString when the key is missing.
QString fieldOf(const std::string& line, const char* key)
{
    // Callers use isNull() to recognise a missing key, so that case must stay a null QString and
    // not become an empty one.
    const std::optional<std::string_view> value = cutsim::headerField(line, key);
    return value ? QString::fromUtf8(value->data(), static_cast<int>(value->size())) : QString();
}

// A text that does not convert reads as 0.
int toInt(const QString& text)
{
    return text.toInt(nullptr, 10);
}

double toDouble(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok); // QString::toDouble is C locale
    return ok ? value : 0.0;
}

void readTool(const std::string& line, QMap<std::int32_t, QString>& toolNames)
{
    // A record without a number is stored under -1, so several of them overwrite one another, as
    // do records that share a number.
    const QString number = fieldOf(line, "number");
    toolNames.insert(number.isNull() ? -1 : toInt(number), fieldOf(line, "name"));
}

void readToolPath(const std::string& line, QMap<std::int32_t, ToolPathInfo>& toolPaths)
{
    ToolPathInfo info;
    const QString number = fieldOf(line, "number");
    const QString tool = fieldOf(line, "tool_number");
    // -1 means the key is missing, while a number that does not convert reads as 0.
    info.number = number.isNull() ? -1 : toInt(number);
    info.toolNumber = tool.isNull() ? -1 : toInt(tool);
    info.name = fieldOf(line, "name").toUtf8().toStdString();
    toolPaths.insert(info.number, info);
}

} // namespace

std::int32_t foldOrigin(int id)
{
    // Ids 0 to 4 stand as they are and 5 to 9 fold onto them: 7 gives 2, while 10 or -3 gives -1.
    if (id >= 0 && id <= 4)
        return id;
    if (id >= 5 && id <= 9)
        return id - 5;
    return -1;
}

void readHeader(const QStringList& firstLines, QMap<std::int32_t, QString>& toolNames,
                QMap<std::int32_t, ToolPathInfo>& toolPaths, StockMaterialInfo& stock)
{
    toolNames.clear();
    toolPaths.clear();
    stock = StockMaterialInfo();
    // The outputs are already reset here, so a job without a header does not keep the values of
    // the job before it.
    if (firstLines.isEmpty() || firstLines.front() != QLatin1String(";@KSW|BEGIN"))
        return;
    for (const QString& line : firstLines) {
        const QStringList pieces = line.split(QLatin1Char('|'));
        if (pieces.size() < 2)
            continue;
        // Piece 0 is the text before the first bar and is not checked after the first line. The
        // BEGIN line passes through too and matches no branch.
        const QString& keyword = pieces.at(1);
        if (keyword == QLatin1String("END"))
            return;
        const std::string text = line.toUtf8().toStdString();
        if (keyword == QLatin1String("TOOL")) {
            readTool(text, toolNames);
        } else if (keyword == QLatin1String("TOOLPATH")) {
            readToolPath(text, toolPaths);
        } else if (keyword == QLatin1String("MATERIAL")) {
            // A missing key leaves what an earlier record set, or the default.
            if (const QString uuid = fieldOf(text, "uuid1"); !uuid.isNull())
                stock.materialUuid = uuid;
        } else if (keyword == QLatin1String("STOCK")) {
            // Targets and keys are paired by index, so both arrays must keep the same order.
            double* const sizes[3] = {&stock.length, &stock.width, &stock.height};
            const char* const keys[3] = {"length", "width", "height"};
            for (int k = 0; k < 3; ++k) {
                if (const QString value = fieldOf(text, keys[k]); !value.isNull())
                    *sizes[k] = toDouble(value);
            }
        } else if (keyword == QLatin1String("ORIGIN")) {
            if (const QString id = fieldOf(text, "id"); !id.isNull())
                stock.originIndex = foldOrigin(toInt(id));
        }
    }
}

QVector<GCodeCommandInfo> findOpeningCommands(const QStringList& firstLines)
{
    QVector<GCodeCommandInfo> entries(3);
    // An entry's type equals its position, and the patterns below follow the same order.
    for (int i = 0; i < 3; ++i)
        entries[i].type = i;
    if (firstLines.isEmpty())
        return entries;
    // Built once for the program's life.
    static const QRegularExpression patterns[3] = {
        QRegularExpression(QStringLiteral("T[\\d\\s]+M[06]+|M[06\\s]+T[\\d\\s]+")),
        QRegularExpression(QStringLiteral("S[\\d\\s]+M[03]+|M[03\\s]+S[\\d\\s]+")),
        QRegularExpression(QStringLiteral("M321")),
    };
    for (int k = 0; k < firstLines.size(); ++k) {
        for (int i = 0; i < 3; ++i) {
            // A lineNo of 9999 marks an entry as unfilled; once it is filled, later matches are
            // ignored.
            if (entries[i].lineNo != 9999)
                continue;
            const QRegularExpressionMatch match = patterns[i].match(firstLines.at(k));
            if (match.hasMatch()) {
                // Line numbers are 1-based. If the fifth line is "T1 M06 S12000 M03" and no tool
                // change came before, entry 0 gets "T1 M06" with lineNo 5, and the spindle entry
                // waits for a later line.
                entries[i].lineNo = k + 1;
                entries[i].command = match.captured(0);
                break;
            }
        }
    }
    return entries;
}

} // namespace gcodeheader
