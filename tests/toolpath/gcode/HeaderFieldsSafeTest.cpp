// Text that reaches the job header (cutter, operation, machine and material
// names, the program version) over generated strings holding every
// character that could part a field or a line: each header reader (the
// simulation's, the preview's and the Device page's) finds the same fields
// with and without such text, and reads every name back as one value.
#include "toolpath/gcode/JobHeader.h"

#include "cutsim/CNC.h"
#include "cutsim/HeaderFields.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "simulation/HeaderValues.h"
#include "ui/gcodepreview/GcodeHeaderRead.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Separators of the header's fields and lines, of G-code comments and of
// the readers' number conversions, with plain and non-ASCII letters.
const std::vector<QString>& alphabet()
{
    static const std::vector<QString> letters = {"|",
                                                 "=",
                                                 ";",
                                                 "\"",
                                                 ",",
                                                 "(",
                                                 ")",
                                                 "\n",
                                                 "\r",
                                                 "\t",
                                                 " ",
                                                 ":",
                                                 "\\",
                                                 "%",
                                                 "E",
                                                 "x",
                                                 "6",
                                                 "-",
                                                 ".",
                                                 QString::fromUtf8("\xc3\xa4"),
                                                 QString(QChar(0x2028)),
                                                 QString(QChar(0x7f)),
                                                 QString(QChar(0x85)),
                                                 "name=",
                                                 "diameter=9",
                                                 "number=7"};
    return letters;
}

QString generatedText(std::mt19937& random)
{
    std::uniform_int_distribution<int> length(0, 10);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet().size() - 1);
    QString text;
    for (int i = length(random); i > 0; --i)
        text += alphabet()[pick(random)];
    return text;
}

struct HeaderTexts
{
    QString machineId, machineModel, specId, specName, material, category, materialId, version;
    QString toolId, toolName, pathName;
};

HeaderTexts generatedTexts(std::mt19937& random)
{
    HeaderTexts t;
    for (QString* text :
         {&t.machineId, &t.machineModel, &t.specId, &t.specName, &t.material, &t.category,
          &t.materialId, &t.version, &t.toolId, &t.toolName, &t.pathName})
        *text = generatedText(random);
    return t;
}

HeaderTexts plainTexts()
{
    return {"m", "M", "s", "S", "w", "c", "u", "1", "g", "T", "P"};
}

std::string header(const HeaderTexts& t)
{
    JobHeaderProject project;
    project.machineId = t.machineId;
    project.machineModel = t.machineModel;
    project.maxFeedRate = 3000.0;
    project.materialSpecId = t.specId;
    project.materialSpecName = t.specName;
    project.materialName = t.material;
    project.materialCategory = t.category;
    project.materialId = t.materialId;
    project.length = 100.0;
    project.width = 60.0;
    project.height = 20.0;
    project.version = t.version;
    Tool tool;
    tool.setToolNumber(1);
    tool.setg_ID(t.toolId);
    tool.setToolName(t.toolName);
    tool.setToolType(1);
    tool.setDiameter(6.0);
    tool.setFluteLength(20.0);
    Pocket2DPath path;
    path.setType(PathType::Pocket2D);
    path.setPathName(t.pathName);
    path.appendTool(new Tool(tool));
    return buildJobHeader(project, {&path});
}

std::vector<std::string> headerLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each line's record kind and the keys of its fields, in order, as the
// simplest reader sees them (every "|" parts a field).
std::vector<std::vector<std::string>> fieldKeys(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    for (const std::string& line : headerLines(text)) {
        std::vector<std::string> keys;
        std::size_t start = 0;
        for (;;) {
            const std::size_t bar = line.find('|', start);
            const std::string piece = line.substr(start, bar - start);
            keys.push_back(piece.substr(0, piece.find('=')));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        records.push_back(keys);
    }
    return records;
}

std::string lineOf(const std::string& text, const std::string& start)
{
    for (const std::string& line : headerLines(text))
        if (line.rfind(start, 0) == 0)
            return line;
    return std::string();
}

// A name comes back whole: one character for each it was given (a
// separator is replaced, never dropped or followed by more fields).
void expectWholeName(const std::string& read, const QString& given, const char* what)
{
    const QString back = QString::fromStdString(read);
    EXPECT_EQ(back.size(), given.size()) << what << " read as \"" << read << "\"";
    EXPECT_FALSE(back.contains('|')) << what;
    QString plain = given;
    for (QChar& c : plain)
        if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == '|')
            c = '?';
    for (int i = 0; i < plain.size() && i < back.size(); ++i) {
        if (plain[i] != '?') {
            EXPECT_EQ(back[i], plain[i]) << what << " at " << i;
        }
    }
}

TEST(HeaderFieldsSafe, GeneratedTextNeverAddsOrChangesAField)
{
    const std::string plain = header(plainTexts());
    const auto plainKeys = fieldKeys(plain);
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const HeaderTexts texts = generatedTexts(random);
        const std::string text = header(texts);
        ASSERT_EQ(fieldKeys(text), plainKeys);

        // The simulation's reader: the cutter's sizes as written, its name whole.
        cutsim::CNC program(text + "G0 X0 Y0 Z5\n", "job.nc", false, false, false, false);
        ASSERT_EQ(program.tools.size(), 1u);
        EXPECT_EQ(program.tools[0].number, 1);
        EXPECT_FLOAT_EQ(program.tools[0].diameter, 6.0f);
        EXPECT_FLOAT_EQ(program.tools[0].fluteLength, 20.0f);
        EXPECT_EQ(program.tools[0].type, "flat end");
        expectWholeName(program.tools[0].name, texts.toolName, "cutter name (simulation)");
        expectWholeName(program.tools[0].id, texts.toolId, "cutter id (simulation)");

        // The key reader of the machine side and the tri-dexel simulation.
        const std::string tool = lineOf(text, ";@KSW|TOOL|");
        EXPECT_EQ(tridexel::headerNumber(tool, "diameter"), 6.0);
        EXPECT_EQ(tridexel::headerNumber(tool, "number"), 1.0);
        expectWholeName(std::string(cutsim::headerField(tool, "name").value_or("")), texts.toolName,
                        "cutter name (key reader)");
        const std::string machine = lineOf(text, ";@KSW|MACHINE|");
        expectWholeName(std::string(cutsim::headerField(machine, "name").value_or("")),
                        texts.machineModel, "machine model");
        const std::string material = lineOf(text, ";@KSW|MATERIAL|");
        expectWholeName(std::string(cutsim::headerField(material, "name1").value_or("")),
                        texts.material, "material name");
        expectWholeName(std::string(cutsim::headerField(material, "uuid1").value_or("")),
                        texts.materialId, "material id");

        // The preview's reader: the cutter and the operation under their numbers.
        QStringList first;
        for (const std::string& line : headerLines(text))
            first << QString::fromStdString(line);
        QMap<std::int32_t, QString> toolNames;
        QMap<std::int32_t, ToolPathInfo> toolPaths;
        StockMaterialInfo stock;
        gcodeheader::readHeader(first, toolNames, toolPaths, stock);
        EXPECT_EQ(toolNames.keys(), QList<std::int32_t>{1});
        ASSERT_EQ(toolPaths.keys(), QList<std::int32_t>{1});
        EXPECT_EQ(toolPaths[1].toolNumber, 1);
        expectWholeName(toolPaths[1].name, texts.pathName, "operation name (preview)");
        EXPECT_DOUBLE_EQ(stock.length, 100.0);
        EXPECT_DOUBLE_EQ(stock.width, 60.0);
    }
}

// The case a user met: a stored name with the separator and a field of
// its own after it.
TEST(HeaderFieldsSafe, StoredNameWithASeparatorWritesOneField)
{
    HeaderTexts texts = plainTexts();
    texts.toolName = QString::fromUtf8("E6|Mill=3 \"q\",x;");
    const std::string tool = lineOf(header(texts), ";@KSW|TOOL|");
    EXPECT_NE(tool.find("|name=E6/Mill=3 \"q\",x;|type=Flat End|"), std::string::npos) << tool;
    texts.toolName = "x|diameter=10";
    const std::string twice = lineOf(header(texts), ";@KSW|TOOL|");
    EXPECT_EQ(tridexel::headerNumber(twice, "diameter"), 6.0) << twice;
    EXPECT_EQ(twice.find("|diameter="), twice.rfind("|diameter=")) << twice;
}

} // namespace
