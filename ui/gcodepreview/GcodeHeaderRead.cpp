#include "ui/gcodepreview/GcodeHeaderRead.h"

#include <QRegularExpression>

namespace gcodeheader {

namespace {

struct Field
{
    QString key;
    QString value;
};

Field splitField(const QString& piece)
{
    const int eq = piece.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {piece, QString()};
    return {piece.left(eq), piece.mid(eq + 1)};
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

void readTool(const QStringList& pieces, QMap<std::int32_t, QString>& toolNames)
{
    int number = -1;
    QString name;
    for (int i = 2; i < pieces.size(); ++i) {
        const Field field = splitField(pieces.at(i));
        if (field.key == QLatin1String("number"))
            number = toInt(field.value);
        else if (field.key == QLatin1String("name"))
            name = field.value;
        if (number != -1 && !name.isEmpty())
            break;
    }
    toolNames.insert(number, name);
}

void readToolPath(const QStringList& pieces, QMap<std::int32_t, ToolPathInfo>& toolPaths)
{
    ToolPathInfo info;
    info.number = -1;
    info.toolNumber = -1;
    for (int i = 2; i < pieces.size(); ++i) {
        const Field field = splitField(pieces.at(i));
        if (field.key == QLatin1String("number"))
            info.number = toInt(field.value);
        else if (field.key == QLatin1String("tool_number"))
            info.toolNumber = toInt(field.value);
        else if (field.key == QLatin1String("name"))
            info.name = field.value.toUtf8().toStdString();
        if (info.number != -1 && info.toolNumber != -1 && !info.name.empty())
            break;
    }
    toolPaths.insert(info.number, info);
}

} // namespace

std::int32_t foldOrigin(int id)
{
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
    if (firstLines.isEmpty() || firstLines.front() != QLatin1String(";@KSW|BEGIN"))
        return;
    for (const QString& line : firstLines) {
        const QStringList pieces = line.split(QLatin1Char('|'));
        if (pieces.size() < 2)
            continue;
        const QString& keyword = pieces.at(1);
        if (keyword == QLatin1String("END"))
            return;
        if (keyword == QLatin1String("TOOL")) {
            readTool(pieces, toolNames);
        } else if (keyword == QLatin1String("TOOLPATH")) {
            readToolPath(pieces, toolPaths);
        } else if (keyword == QLatin1String("MATERIAL")) {
            for (int i = 2; i < pieces.size(); ++i) {
                const Field field = splitField(pieces.at(i));
                if (field.key == QLatin1String("uuid1")) {
                    stock.materialUuid = field.value;
                    break;
                }
            }
        } else if (keyword == QLatin1String("STOCK")) {
            for (int i = 2; i < pieces.size(); ++i) {
                const Field field = splitField(pieces.at(i));
                if (field.key == QLatin1String("length"))
                    stock.length = toDouble(field.value);
                else if (field.key == QLatin1String("width"))
                    stock.width = toDouble(field.value);
                else if (field.key == QLatin1String("height"))
                    stock.height = toDouble(field.value);
            }
        } else if (keyword == QLatin1String("ORIGIN")) {
            for (int i = 2; i < pieces.size(); ++i) {
                const Field field = splitField(pieces.at(i));
                if (field.key == QLatin1String("id")) {
                    stock.originIndex = foldOrigin(toInt(field.value));
                    break;
                }
            }
        }
    }
}

QVector<GCodeCommandInfo> findOpeningCommands(const QStringList& firstLines)
{
    QVector<GCodeCommandInfo> entries(3);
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
            if (entries[i].lineNo != 9999)
                continue;
            const QRegularExpressionMatch match = patterns[i].match(firstLines.at(k));
            if (match.hasMatch()) {
                entries[i].lineNo = k + 1;
                entries[i].command = match.captured(0);
                break;
            }
        }
    }
    return entries;
}

} // namespace gcodeheader
