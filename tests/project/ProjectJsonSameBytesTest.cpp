// The project file's text is written without Qt's document writer: every
// file must still come out byte for byte as QJsonDocument::toJson(Indented)
// writes it, so files saved before and after compare equal and diff clean.
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/PathFactory.h"
#include "model/PathType.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "project/JsonControl.h"
#include "project/JsonText.h"
#include "project/ProjectInfo.h"
#include "project/ProjectJsonFile.h"
#include "tests/support/TestData.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

QByteArray qtText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// The first line where two texts part, for a readable failure.
std::string firstDifference(const QByteArray& expected, const QByteArray& actual)
{
    int at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const int lineStart = expected.lastIndexOf('\n', at - 1) + 1;
    return "at byte " + std::to_string(at) +
           "\nexpected: " + expected.mid(lineStart, at - lineStart + 40).toStdString() +
           "\nactual:   " + actual.mid(lineStart, at - lineStart + 40).toStdString();
}

void expectSameBytes(const QJsonObject& object, const std::string& what)
{
    const QByteArray expected = qtText(object);
    const QByteArray actual = JsonText::indented(object);
    EXPECT_TRUE(expected == actual) << what << " " << firstDifference(expected, actual);
}

// Text the writer must treat with care: every control, the two escaped
// printables, the slash (left alone), DEL, Latin-1, three-byte and
// four-byte UTF-8, and surrogates without their partner, alone, at the
// end, or twice in a row.
QString oddText(std::mt19937_64& random)
{
    static const char16_t pieces[][4] = {
        {u'"'},           {u'\\'},          {u'/'},   {0x7f},   {u'\b'},
        {u'\f'},          {u'\n'},          {u'\r'},  {u'\t'},  {0x01},
        {0x1f},           {0x00e9},         {0x00ff}, {0x0100}, {0x07ff},
        {0x0800},         {0x4e2d, 0x6587}, {0xfffd}, {0xfeff}, {0xffff},
        {0xd83d, 0xde00}, {0xdbff, 0xdfff}, {0xd800}, {0xdc00}, {0xd800, 0xd800},
        {0xdc00, 0xd800}, {u'a'},           {u'Z'},   {u' '},   {u'0'},
    };
    const int count = int(random() % 12);
    QString text;
    for (int i = 0; i < count; ++i) {
        const char16_t* piece = pieces[random() % std::size(pieces)];
        for (int j = 0; j < 4 && piece[j]; ++j)
            text.append(QChar(piece[j]));
    }
    // A lone high surrogate as the very last unit.
    if (random() % 10 == 0)
        text.append(QChar(0xd801));
    return text;
}

// Numbers at every edge of how Qt writes them: integral below and above
// 2^53 and 2^64, -0, fractions at the switch to exponent form (1e-4 /
// 1e-5), 1e21, the extremes, subnormals, NaN and infinities (null), and
// plain random bit patterns.
double oddNumber(std::mt19937_64& random)
{
    const uint64_t bits = random();
    switch (random() % 9) {
    case 0: {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 1:
        return double(int64_t(bits) >> (bits % 64));
    case 2:
        return std::ldexp(1.0, int(bits % 20) + 50) + double(int64_t(bits % 9) - 4);
    case 3:
        return -std::ldexp(1.0, int(bits % 20) + 50) - double(bits % 5);
    case 4:
        return double(bits % 100000) / 100.0 * std::pow(10.0, int(bits % 60) - 30);
    case 5:
        return double(int64_t(bits % 2000001) - 1000000);
    case 6:
        return double(bits % 1000) * std::pow(10.0, -int(bits % 9));
    case 7: {
        static const double edges[] = {0.0,
                                       -0.0,
                                       1e21,
                                       -1e21,
                                       1e-7,
                                       1e-4,
                                       1e-5,
                                       0.1,
                                       1e6,
                                       1.2e6,
                                       9007199254740992.0,
                                       9007199254740993.0,
                                       18446744073709551616.0,
                                       18446744073709549568.0,
                                       -18446744073709551616.0,
                                       std::numeric_limits<double>::max(),
                                       std::numeric_limits<double>::lowest(),
                                       std::numeric_limits<double>::min(),
                                       std::numeric_limits<double>::denorm_min(),
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       std::numeric_limits<double>::quiet_NaN()};
        return edges[bits % std::size(edges)];
    }
    default:
        return std::uniform_real_distribution<double>(-1000.0, 1000.0)(random);
    }
}

QJsonValue oddValue(std::mt19937_64& random, int depth);

QJsonObject oddObject(std::mt19937_64& random, int depth)
{
    QJsonObject object;
    const int count = int(random() % (depth > 2 ? 3 : 7));
    for (int i = 0; i < count; ++i)
        object.insert(random() % 3 ? QString("k%1").arg(random() % 50) : oddText(random),
                      oddValue(random, depth + 1));
    return object;
}

QJsonValue oddValue(std::mt19937_64& random, int depth)
{
    switch (random() % (depth > 3 ? 5 : 7)) {
    case 0:
        return QJsonValue();
    case 1:
        return random() % 2 == 0;
    case 2:
        return oddText(random);
    case 3:
    case 4:
        return oddNumber(random);
    case 5: {
        QJsonArray array;
        const int count = int(random() % 5);
        for (int i = 0; i < count; ++i)
            array.append(oddValue(random, depth + 1));
        return array;
    }
    default:
        return oddObject(random, depth);
    }
}

// The same tree with some leaves changed to odd values of the same JSON
// type (the record reads a value of another type as empty) and an odd key
// now and then.
QJsonValue perturbed(const QJsonValue& value, std::mt19937_64& random)
{
    const bool change = random() % 3 == 0;
    switch (value.type()) {
    case QJsonValue::String:
        return change ? QJsonValue(oddText(random)) : value;
    case QJsonValue::Double:
        return change ? QJsonValue(oddNumber(random)) : value;
    case QJsonValue::Bool:
        return change ? QJsonValue(!value.toBool()) : value;
    case QJsonValue::Array: {
        QJsonArray array;
        for (const QJsonValue element : value.toArray())
            array.append(perturbed(element, random));
        return array;
    }
    case QJsonValue::Object: {
        const QJsonObject source = value.toObject();
        QJsonObject object;
        for (auto it = source.constBegin(); it != source.constEnd(); ++it)
            object.insert(it.key(), perturbed(it.value(), random));
        if (random() % 8 == 0)
            object.insert(oddText(random), oddValue(random, 3));
        return object;
    }
    default:
        return value;
    }
}

template <class Item> QList<Item> oneItemWithATool()
{
    Item item;
    item.lstTools.append(Tool());
    return {item};
}

// A project holding every kind of record: a coordinate system with every
// operation kind (each with a cutter), layers, and one item of each kind
// in every scheme record.
void fillEveryKind(ProjectInfo& info)
{
    info.strProjectName = "Every kind";
    for (int key = 0; key < 2; ++key) {
        auto* system = new Coordinates;
        system->setName(QString("Side %1").arg(key));
        QList<Paths*> paths;
        for (int type = kFirstPathType; type <= kLastPathType; ++type) {
            std::unique_ptr<Paths> path = createPathForJson(QJsonObject{{"type", type}});
            if (!path)
                continue;
            path->setType(static_cast<PathType>(type));
            path->setPathName(QString("Operation %1").arg(type));
            path->appendTool(new Tool);
            paths.append(path.release());
        }
        system->setPath(paths);
        info.lstCoordinate.insert(key, system);
    }
    for (int i = 0; i < 2; ++i) {
        auto* layer = new Graphics;
        layer->setId(i);
        layer->setName(QString("Layer %1").arg(i));
        info.lst3DModels.append(layer);
    }
    info.SchemeInfo2DCNC.lstPocket2DScheme = oneItemWithATool<Pocket2DSchemeItemInfo>();
    info.SchemeInfo2DCNC.lstThread2DScheme = oneItemWithATool<Thread2DSchemeItemInfo>();
    info.SchemeInfo2DCNC.lstDrill2DScheme = oneItemWithATool<Drill2DSchemeItemInfo>();
    info.SchemeInfo2DCNC.lstContour2DScheme = oneItemWithATool<Contour2DSchemeItemInfo>();
    info.SchemeInfo2DCNC.lstChamfer2DScheme = oneItemWithATool<Chamfer2DSchemeItemInfo>();
    info.SchemeInfo2DLaser.lstLaserVectorScheme = oneItemWithATool<LaserVectorSchemeItemInfo>();
    info.SchemeInfo2DLaser.lstLaserImageScheme = oneItemWithATool<LaserImageSchemeItemInfo>();
    info.SchemeInfo3DCNC.lstRoughPocket3DScheme = oneItemWithATool<Pocket3DSchemeItemInfo>();
    info.SchemeInfo3DCNC.lstFinePocket3DScheme = oneItemWithATool<Pocket3DSchemeItemInfo>();
    info.SchemeInfo3DCNC.lstThread3DScheme = oneItemWithATool<Thread3DSchemeItemInfo>();
    info.SchemeInfo3DCNC.lstDrill3DScheme = oneItemWithATool<Drill3DSchemeItemInfo>();
    info.SchemeInfo3DCNC.lstContour3DScheme = oneItemWithATool<Contour3DSchemeItemInfo>();
    info.SchemeInfo3DCNC.lstChamfer3DScheme = oneItemWithATool<Chamfer3DSchemeItemInfo>();
    info.SchemeInfo3DRelief.lstRoughScheme = oneItemWithATool<BaseSchemeItemInfo>();
    info.SchemeInfo3DRelief.lstFineScheme = oneItemWithATool<BaseSchemeItemInfo>();
    info.SchemeInfo3DRelief.lstContourScheme = oneItemWithATool<BaseSchemeItemInfo>();
    info.SchemeInfo4DRelief.lstRoughTools.append(Tool());
    info.SchemeInfo4DRelief.lstFineTools.append(Tool());
    info.SchemeInfo4DRelief.lstSelectMashID = {"{mesh}"};
}

class ProjectJsonSameBytes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProjectInfo::setDateSource([] { return QDate(2026, 3, 7); });
    }
    void TearDown() override { ProjectInfo::setDateSource({}); }
};

TEST_F(ProjectJsonSameBytes, SeededProjectsOfEveryKindWriteAsQtWrites)
{
    ProjectInfo full;
    fillEveryKind(full);
    full.emSchemeType = SchemeType::Custom3D;
    const QJsonObject base = full.toJson();
    const SchemeType schemes[] = {SchemeType::None,     SchemeType::CNC2D,    SchemeType::Laser,
                                  SchemeType::Relief3D, SchemeType::Relief4D, SchemeType::CNC3D,
                                  SchemeType::PCB,      SchemeType::Custom3D, SchemeType::Custom4D};
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        std::mt19937_64 random(seed);
        QJsonObject tree = perturbed(base, random).toObject();
        tree["emSchemeType"] = int(schemes[seed % std::size(schemes)]);
        // The odd tree as it stands, and the project read from it as the
        // file writer writes it.
        expectSameBytes(QJsonObject{{"project", tree}}, "tree of seed " + std::to_string(seed));

        ProjectInfo info;
        info.fromJson(tree);
        const QByteArray expected = qtText(QJsonObject{{"project", info.toJson()}});
        QBuffer device;
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        ASSERT_TRUE(ProjectJsonFile::write(device, info));
        EXPECT_TRUE(device.data() == expected)
            << "project of seed " << seed << " " << firstDifference(expected, device.data());
    }
}

TEST_F(ProjectJsonSameBytes, SeededTreesOfOddStringsAndNumbers)
{
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        std::mt19937_64 random(seed * 7919);
        expectSameBytes(oddObject(random, 0), "seed " + std::to_string(seed));
    }
}

TEST_F(ProjectJsonSameBytes, EveryNumberFormAndEscape)
{
    // Numbers one to an array, many at a time; the table of edges is in
    // the family, the rest spans integral and fractional values of every
    // magnitude.
    std::mt19937_64 random(2027);
    for (int round = 0; round < 200; ++round) {
        QJsonArray numbers;
        for (int i = 0; i < 500; ++i)
            numbers.append(oddNumber(random));
        expectSameBytes(QJsonObject{{"n", numbers}}, "number round " + std::to_string(round));
    }
    // Every UTF-16 unit alone, as a value and (a block at a time) as a key.
    QJsonArray values;
    for (unsigned block = 0; block < 0x10000; block += 0x400) {
        QJsonObject keys;
        for (unsigned unit = block; unit < block + 0x400; ++unit) {
            const QString text = QChar(char16_t(unit));
            keys.insert(text, int(unit));
            values.append(text);
        }
        expectSameBytes(keys, "keys from unit " + std::to_string(block));
    }
    expectSameBytes(QJsonObject{{"units", values}}, "every unit");
    // Long texts, written a slice at a time: a surrogate pair, an escape and
    // a lone surrogate on and around every slice edge, and a megabyte of
    // mixed text.
    QJsonArray longTexts;
    for (int before = 4090; before <= 4100; ++before) {
        QString text(before, QChar('x'));
        text += QString::fromUtf16(u"\U0001F600\u00e9\n\"") + QChar(0xd800) + QString(8190, 'y');
        text += QChar(0xdbff);
        longTexts.append(text);
    }
    std::mt19937_64 texts(4096);
    QString mixed;
    while (mixed.size() < (1 << 20))
        mixed += oddText(texts);
    longTexts.append(mixed);
    expectSameBytes(QJsonObject{{"long", longTexts}}, "long texts");
    // Empty containers at every depth and an empty top level.
    expectSameBytes(QJsonObject(), "empty");
    expectSameBytes(QJsonObject{{"a", QJsonArray{QJsonArray(), QJsonObject()}},
                                {"b", QJsonObject{{"c", QJsonObject()}}}},
                    "empty containers");
}

TEST_F(ProjectJsonSameBytes, StoredProjectWritesBackIdentical)
{
    // The stored project, written by Qt, writes back to its own bytes, and
    // the project read from it writes as Qt writes it.
    const QString golden =
        QString::fromStdString(brenwick::test::dataPath("project/golden-project.json"));
    QFile goldenFile(golden);
    ASSERT_TRUE(goldenFile.open(QIODevice::ReadOnly));
    const QByteArray goldenBytes = goldenFile.readAll();
    const QJsonObject goldenTree = QJsonDocument::fromJson(goldenBytes).object();
    ASSERT_FALSE(goldenTree.isEmpty());
    EXPECT_EQ(JsonText::indented(goldenTree), goldenBytes);

    const QJsonObject project = goldenTree["project"].toObject();
    const int savedOn = project["nSaveDate"].toInt();
    ProjectInfo::setDateSource(
        [savedOn] { return QDate(savedOn / 10000, savedOn / 100 % 100, savedOn % 100); });
    ProjectInfo info;
    info.fromJson(project);
    QBuffer device;
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    ASSERT_TRUE(ProjectJsonFile::write(device, info));
    EXPECT_EQ(device.data(), qtText(QJsonObject{{"project", info.toJson()}}));
}

} // namespace
