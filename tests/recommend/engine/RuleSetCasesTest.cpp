// The shipped rule sets against hand-worked cases: the sealed resources
// are loaded as the program loads them, and every case's status, cutter,
// candidate order and reasons must match what was worked from the rule
// files (tests/data/recommend/rule_cases.json).
#include "model/Tool.h"
#include "recommend/engine/ToolRecommender.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A file that is missing or malformed comes back as an empty object. The EXPECTs record why, and
// the emptiness check in HandWorkedCases then stops the test.
QJsonObject loadCases()
{
    QFile file(QString::fromUtf8(brenwick::test::testDataDir()) +
               QStringLiteral("/recommend/rule_cases.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << qPrintable(error.errorString());
    return doc.object();
}

// A number left out of the fixture becomes 0. Stickout and shoulder lengths are set to 0 for every
// cutter, so no case can rest on them.
QList<Tool> fixtureCutters(const QJsonArray& cutters)
{
    QList<Tool> tools;
    for (const QJsonValue& v : cutters) {
        const QJsonObject c = v.toObject();
        Tool t;
        t.setId(c.value("id").toString());
        t.setToolName(c.value("id").toString());
        t.setToolType(c.value("type").toInt());
        t.setMetalDuty(c.value("duty").toInt());
        t.setDiameter(c.value("diameter").toDouble(0));
        t.setTipDiameter(c.value("tip").toDouble(0));
        t.setHandleDiameter(c.value("shank").toDouble(0));
        t.setFluteLength(c.value("flute").toDouble(0));
        t.setCornerRadius(c.value("corner").toDouble(0));
        t.setAngle(c.value("angle").toDouble(0));
        t.setHalfAngle(c.value("halfAngle").toDouble(0));
        t.setStickoutLength(0);
        t.setShoulderLength(0);
        tools << t;
    }
    return tools;
}

// Any other name, including a missing ruleSet, falls through to the general rules; a misspelt set
// in the fixture is therefore judged by those.
QString resourceFor(const QString& ruleSet)
{
    if (ruleSet == QLatin1String("2d"))
        return QStringLiteral(":/config/production_rules_2d.dat");
    if (ruleSet == QLatin1String("3d"))
        return QStringLiteral(":/config/production_rules_3d.dat");
    return QStringLiteral(":/config/production_rules.dat");
}

// As standard strings, so that a failure prints them readably.
std::vector<std::string> texts(const QJsonArray& values, const QJsonObject& names = {})
{
    std::vector<std::string> out;
    for (const QJsonValue& v : values) {
        // Candidates arrive as objects in the engine's answer and as bare ids in the fixture; both
        // reduce to the id, so one comparison serves both.
        const QString s = v.isObject() ? v.toObject().value("toolId").toString() : v.toString();
        // The fixture may use a short name for a long reason text; a name missing from the map is
        // kept as it stands.
        out.push_back((names.contains(s) ? names.value(s).toString() : s).toStdString());
    }
    return out;
}

// The three sealed resources open under the program key.
TEST(RulesBlobCipher, ShippedResourcesLoad)
{
    for (const char* set : {"general", "2d", "3d"}) {
        const ToolRecommender engine(resourceFor(QLatin1String(set)));
        EXPECT_TRUE(engine.isRulesLoaded()) << set;
    }
}

TEST(RuleSetCases, HandWorkedCases)
{
    const QJsonObject fixture = loadCases();
    const QList<Tool> tools = fixtureCutters(fixture.value("cutters").toArray());
    const QJsonObject reasonTexts = fixture.value("reasonTexts").toObject();
    const QJsonArray cases = fixture.value("cases").toArray();
    // Without cases the loop below would check nothing and the test would pass.
    ASSERT_FALSE(cases.isEmpty());

    for (const QJsonValue& v : cases) {
        const QJsonObject c = v.toObject();
        const QString name = c.value("name").toString();
        SCOPED_TRACE(name.toStdString());
        // A new engine for each case, so no rules or library carry over from the one before.
        ToolRecommender engine(resourceFor(c.value("ruleSet").toString()));
        ASSERT_TRUE(engine.isRulesLoaded());

        const QJsonArray doc =
            QJsonDocument::fromJson(engine.process(c.value("job").toObject(), tools)).array();
        ASSERT_EQ(doc.size(), 1);
        const QJsonObject summary = doc[0].toObject();
        // With roles the results sit in roleResults; without them the summary is itself the single
        // result. Wrapping it lets one loop check both shapes.
        QJsonArray results{summary};
        if (summary.contains("roleResults"))
            results = summary.value("roleResults").toArray();

        const QJsonArray expected = c.value("expect").toArray();
        // Fatal, since the loop indexes both arrays with the same counter.
        ASSERT_EQ(results.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QJsonObject want = expected[i].toObject();
            const QJsonObject got = results[i].toObject();
            // A role absent on both sides compares as two empty strings, so cases without roles
            // pass here too.
            EXPECT_EQ(got.value("role").toString(), want.value("role").toString());
            EXPECT_EQ(got.value("engineStatus").toString(), want.value("status").toString());
            EXPECT_EQ(got.value("libraryCount").toInt(), tools.size());
            const QJsonValue tool = got.value("recommendedTool");
            // Needed beside the id comparison, which would read a null tool and a tool without an
            // id both as an empty string. The fixture must write null explicitly: a missing key is
            // undefined, and isNull() is false for it.
            EXPECT_EQ(tool.isNull(), want.value("tool").isNull());
            EXPECT_EQ(tool.toObject().value("toolId").toString(), want.value("tool").toString());
            const QJsonArray candidates = got.value("candidates").toArray();
            EXPECT_EQ(texts(candidates), texts(want.value("candidates").toArray()));
            // Below the top-ten cut every cutter is a candidate or rejected.
            if (candidates.size() < 10) {
                EXPECT_EQ(got.value("rejectedCount").toInt(), tools.size() - candidates.size());
            }
            EXPECT_EQ(texts(got.value("topRejectReasons").toArray()),
                      texts(want.value("topRejectReasons").toArray(), reasonTexts));
            // Reasons are compared for the cases that list them; the others leave them open.
            if (want.contains("reasons")) {
                EXPECT_EQ(texts(tool.toObject().value("reasons").toArray()),
                          texts(want.value("reasons").toArray()));
            }
        }
    }
}

} // namespace
