// The default-parameter files the program ships, one per operation kind,
// and their installation into the shipped defaults folder at first start.
#include "model/DefaultParamFiles.h"
#include "model/PathFactory.h"
#include "model/SafePosition.h"
#include "model/Tool.h"
#include "tests/model/AllOperations.h"
#include "tests/model/AppDataSandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// The kinds whose operations cut with a cutter of the library; the laser
// kinds burn, the knife drags its blade, and the four-axis operation sets
// up one cutter per stage itself.
bool cutsWithLibraryCutter(int32_t type)
{
    switch (static_cast<PathType>(type)) {
    case PathType::LaserImage:
    case PathType::LaserVector:
    case PathType::Rotation4D:
    case PathType::TangentialCut:
        return false;
    default:
        return true;
    }
}

// Every key of `expected` is in `actual`, nested objects included, so that
// loading the file leaves no constructor value to a missing key's zero.
void expectKeysOf(const QJsonObject& expected, const QJsonObject& actual, const QString& where)
{
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        ASSERT_TRUE(actual.contains(it.key())) << (where + it.key()).toStdString();
        if (it.value().isObject() && !it.value().toObject().isEmpty())
            expectKeysOf(it.value().toObject(), actual.value(it.key()).toObject(),
                         where + it.key() + "/");
    }
}

QJsonObject builtInObject(int32_t type)
{
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(DefaultParamFiles::builtInDefaults(type), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << type;
    return document.object();
}

} // namespace

TEST(ShippedOperationDefaultsFiles, EveryKindShipsACompleteSafeFile)
{
    for (const OperationKind& kind : allOperationKinds()) {
        if (kind.className == "RotationVReliefPath")
            continue; // kind 15's file is the four-axis operation's
        SCOPED_TRACE(kind.className);
        const QJsonObject file = builtInObject(kind.type);
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(file.value("type").toInt(-1), kind.type);
        const std::unique_ptr<Paths> made = createPathForJson(file);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), typeid(*kind.make()));
        expectKeysOf(kind.make()->toJson(), file, QString());

        made->fromJson(file);
        const SafePosition safe = made->getSafePosition();
        EXPECT_GT(safe.getStartZ(), 0.0) << "the retract height lies above the stock top";
        EXPECT_GE(safe.getSafeZ(), safe.getStartZ()) << "the clearance is the higher one";
        EXPECT_GE(made->getDepth()->getEndDepth(), made->getDepth()->getStartDepth());
        if (!cutsWithLibraryCutter(kind.type))
            continue;
        ASSERT_EQ(made->getTools().size(), 1);
        const Tool& cutter = *made->getTools().front();
        EXPECT_FALSE(cutter.getId().isEmpty()) << "a cutter the library can refresh";
        EXPECT_GT(cutter.getDiameter(), 0.0);
        EXPECT_GT(cutter.getStepDown(), 0.0);
        EXPECT_GT(cutter.getFeedrate(), 0);
        EXPECT_GT(cutter.getPlungeFeedrate(), 0);
        EXPECT_GT(cutter.getSpindleSpeed(), 0);
    }
    EXPECT_TRUE(DefaultParamFiles::builtInDefaults(18).isEmpty());
    EXPECT_TRUE(DefaultParamFiles::builtInDefaults(-1).isEmpty());
}

TEST(ShippedOperationDefaultsFiles, FirstStartInstallsMissingFilesAndKeepsOthers)
{
    AppDataSandbox sandbox;
    const QByteArray own = "{\"type\": 1, \"pathName\": \"the shop's own\"}";
    sandbox.writeFile("configure/Contour2DPath.json", own);

    QString error;
    ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
    for (int32_t type = 0; type <= 17; ++type) {
        const QString file = "configure/" + DefaultParamFiles::fileNameForType(type);
        ASSERT_TRUE(sandbox.exists(file)) << file.toStdString();
        if (type != 1) {
            EXPECT_EQ(sandbox.readFile(file), DefaultParamFiles::builtInDefaults(type));
        }
    }
    EXPECT_EQ(sandbox.readFile("configure/Contour2DPath.json"), own);

    // A new operation without project defaults starts from the shipped one.
    const std::unique_ptr<Paths> pocket = allOperationKinds().front().make();
    ASSERT_TRUE(pocket->loadJsonFile(QString()));
    EXPECT_TRUE(pocket->IsFromDefaultConfig());
    EXPECT_GT(pocket->getSafePosition().getStartZ(), 0.0);

    // A second start changes nothing.
    ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error));
    EXPECT_EQ(sandbox.readFile("configure/Contour2DPath.json"), own);
}

TEST(ShippedOperationDefaultsFiles, AFolderThatCannotBeMadeIsTold)
{
    AppDataSandbox sandbox;
    sandbox.writeFile("configure", "a file where the folder belongs");
    QString error;
    EXPECT_FALSE(DefaultParamFiles::installShippedDefaults(&error));
    EXPECT_TRUE(error.contains("configure")) << error.toStdString();
}
