// The rule engine over hand-written rule sets: statuses, rejections,
// ranking, and the condition language case by case.
#include "recommend/engine/RuleValues.h"
#include "recommend/engine/ToolRecommender.h"

#include <gtest/gtest.h>

namespace {

// Malformed text fails the test but does not stop it: the caller goes on with an empty object.
// Valid text whose top level is an array also comes back as an empty object, without a failure.
QJsonObject obj(const char* json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.object();
}

// Does not check for parse errors: malformed text gives an empty array, so a typo in an expected
// list shows up only as a failed comparison.
QJsonArray arr(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

QJsonObject tool(const QString& id, double diameter)
{
    return QJsonObject{{"id", id}, {"name", "T" + id}, {"cuttingDiameter", diameter}};
}

// A record without the key, or with a value that is not text, adds an empty string, so the list
// keeps one entry per record and positions still line up.
QStringList ids(const QJsonArray& records, const char* key = "toolId")
{
    QStringList out;
    for (const QJsonValue& r : records)
        out << r.toObject().value(QLatin1String(key)).toString();
    return out;
}

// setToolLibrary is not called here, so the engine reports on its initial, empty library; the rule
// set's id must still reach the result.
TEST(RuleEngine, EmptyLibraryGivesEmptyResult)
{
    ToolRecommender engine;
    engine.setRules(obj(R"({"id":"r1"})"));
    const QJsonObject result = engine.recommendForInput({});
    EXPECT_EQ(result.value("engineStatus").toString(), "empty_library");
    EXPECT_TRUE(result.value("recommendedTool").isNull());
    EXPECT_TRUE(result.value("candidates").toArray().isEmpty());
    EXPECT_TRUE(result.value("rejectedTools").toArray().isEmpty());
    // The default of -1 tells a missing count from a real 0.
    EXPECT_EQ(result.value("libraryCount").toInt(-1), 0);
    EXPECT_TRUE(result.value("topRejectReasons").toArray().isEmpty());
    EXPECT_EQ(result.value("ruleSetId").toString(), "r1");
}

TEST(RuleEngine, RejectionsAndTheirTopReasons)
{
    // Each tool is rejected by the rule whose "only" matches its id.
    ToolRecommender engine;
    const char* reasons[] = {"alpha", "alpha", "beta", "", "gamma", "delta"};
    QJsonArray filters;
    QJsonArray library;
    for (int i = 0; i < 6; ++i) {
        const QString id = QString::number(i);
        // A filter's conditions state what a tool must meet to stay. Filter i demands an id other
        // than i, so tool 2 passes f0 and f1 and fails at f2, and no tool fails more than one
        // filter.
        filters.append(
            QJsonObject{{"id", "f" + id},
                        {"conditions", QJsonObject{{"tool.id", QJsonObject{{"!=", id}}}}},
                        {"onFail", QJsonObject{{"reason", QString::fromLatin1(reasons[i])}}}});
        library.append(tool(id, 1));
    }
    engine.setRules(QJsonObject{{"id", "r"}, {"preFilterRules", filters}});
    engine.setToolLibrary(library);
    const QJsonObject result = engine.recommendForInput({});
    EXPECT_EQ(result.value("engineStatus").toString(), "all_rejected");
    // alpha counts twice and comes first; beta, gamma and delta count once each and follow in the
    // order they were met. The list ends after three, which drops delta, and the empty reason of
    // tool 3 is not listed although that tool is still rejected.
    EXPECT_EQ(result.value("topRejectReasons").toArray(), arr(R"(["alpha","beta","gamma"])"));
    const QJsonArray rejected = result.value("rejectedTools").toArray();
    ASSERT_EQ(rejected.size(), 6);
    EXPECT_EQ(ids(rejected), QStringList({"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(rejected[2].toObject().value("ruleId").toString(), "f2");
    EXPECT_EQ(rejected[2].toObject().value("toolName").toString(), "T2");
}

TEST(RuleEngine, RejectionReasonDefaultsAndNonTextReasons)
{
    ToolRecommender engine;
    // Tool b fails the first rule, which has neither an id nor a reason. Tool a passes that one
    // and fails the second, whose reason is a number.
    engine.setRules(obj(R"({"id":"r","preFilterRules":[
        {"conditions":{"tool.id":"a"}},
        {"id":"five","conditions":{"tool.id":"b"},"onFail":{"reason":5}}]})"));
    engine.setToolLibrary(QJsonArray{tool("b", 1), tool("a", 1)});
    const QJsonObject result = engine.recommendForInput({});
    const QJsonArray rejected = result.value("rejectedTools").toArray();
    ASSERT_EQ(rejected.size(), 2);
    EXPECT_EQ(rejected[0].toObject().value("reason").toString(), "Rejected by pre-filter rule");
    EXPECT_TRUE(rejected[0].toObject().value("ruleId").isNull());
    // The rejection record keeps the reason's JSON type; the summary below lists only the text
    // reason.
    EXPECT_EQ(rejected[1].toObject().value("reason").toDouble(), 5.0);
    EXPECT_EQ(result.value("topRejectReasons").toArray(),
              arr(R"(["Rejected by pre-filter rule"])"));
}

TEST(RuleEngine, ScoringRecordsMatchedRulesAndReasons)
{
    ToolRecommender engine;
    // Scores start at defaultScore and add the score of each rule that applies. Tool b gets 10 +
    // 20 - 3 + 0 + 1 = 28; tool s, with diameter 3, misses the first rule and gets 10 - 3 + 1 = 8.
    // The bare 7 adds nothing to the score.
    engine.setRules(obj(R"({"id":"r","defaultScore":10,"scoreRules":[
        {"id":"big","conditions":{"tool.cuttingDiameter":{">=":6}},"score":20,"reason":"large"},
        {"id":"any","score":-3},
        7,
        {"id":"arr","conditions":[{"tool.id":"nothing"}],"score":1,"reason":{"k":1}}]})"));
    engine.setToolLibrary(QJsonArray{tool("s", 3), tool("b", 8)});
    const QJsonObject result = engine.recommendForInput({});
    EXPECT_EQ(result.value("engineStatus").toString(), "ok");
    const QJsonArray candidates = result.value("candidates").toArray();
    ASSERT_EQ(candidates.size(), 2);
    const QJsonObject big = candidates[0].toObject();
    EXPECT_EQ(big.value("toolId").toString(), "b");
    EXPECT_EQ(big.value("score").toDouble(), 28.0);
    // A non-object rule applies with a null id; an array condition holds.
    EXPECT_EQ(big.value("matchedRules").toArray(), arr(R"(["big","any",null,"arr"])"));
    // Reasons do not pair up with matchedRules by index: rules without a reason leave no entry, so
    // four matched rules give two reasons here.
    EXPECT_EQ(big.value("reasons").toArray(), arr(R"(["large",{"k":1}])"));
    EXPECT_EQ(big.value("tool").toObject(), tool("b", 8));
    EXPECT_EQ(candidates[1].toObject().value("score").toDouble(), 8.0);
    // The recommended tool is the whole first candidate record, score and reasons included, not
    // just the tool.
    EXPECT_EQ(result.value("recommendedTool").toObject(), big);
}

// Tool a does not have the id x, yet it stays: a list in place of a condition object is not
// evaluated entry by entry but simply holds.
TEST(RuleEngine, ArrayConditionsNeverReject)
{
    ToolRecommender engine;
    engine.setRules(obj(R"({"id":"r","preFilterRules":[{"conditions":[{"tool.id":"x"}]}]})"));
    engine.setToolLibrary(QJsonArray{tool("a", 1)});
    EXPECT_EQ(engine.recommendForInput({}).value("engineStatus").toString(), "ok");
}

TEST(RuleEngine, RankingSettings)
{
    struct Case
    {
        const char* ranking;
        QStringList order;
        const char* status;
    };
    // Scores: a 5, b 9, c 5, d 1 (library order a b c d).
    const Case cases[] = {
        {"", {"b", "a", "c", "d"}, "ok"},
        {R"("ranking":{"order":"DESC"})", {"b", "a", "c", "d"}, "ok"},
        {R"("ranking":{"order":"asc"})", {"d", "a", "c", "b"}, "ok"},
        {R"("ranking":{"order":null})", {"d", "a", "c", "b"}, "ok"},
        {R"("ranking":{"order":3})", {"d", "a", "c", "b"}, "ok"},
        {R"("ranking":{"minScore":5})", {"b", "a", "c"}, "ok"},
        {R"("ranking":{"minScore":50})", {}, "below_min_score"},
        {R"("ranking":{"topN":0})", {}, "below_min_score"},
        {R"("ranking":{"topN":2})", {"b", "a"}, "ok"},
        {R"("ranking":{"topN":4})", {"b", "a", "c", "d"}, "ok"},
        {R"("ranking":{"topN":1.5})", {"b", "a", "c", "d"}, "ok"},
        {R"("ranking":{"topN":-1})", {"b", "a", "c", "d"}, "ok"},
        {R"("ranking":{"sortBy":"score","order":"Desc","minScore":"9"})",
         {"b", "a", "c", "d"},
         "ok"},
        // A member that is not a number sorts as 0: library order stays.
        {R"("ranking":{"sortBy":"toolName"})", {"a", "b", "c", "d"}, "ok"},
        {R"("ranking":{"sortBy":"missing","order":"asc"})", {"a", "b", "c", "d"}, "ok"},
    };
    for (const Case& c : cases) {
        // The four score rules select by id, so the tools' differing diameters have no effect on
        // the order. The comma goes in only with a ranking text; for the empty case it would leave
        // invalid JSON.
        const QByteArray text =
            QByteArray(R"({"id":"r","scoreRules":[{"conditions":{"tool.id":"a"},"score":5},)"
                       R"({"conditions":{"tool.id":"b"},"score":9},)"
                       R"({"conditions":{"tool.id":"c"},"score":5},)"
                       R"({"conditions":{"tool.id":"d"},"score":1}])") +
            (*c.ranking ? QByteArray(",") + c.ranking : QByteArray()) + "}";
        // A new engine for each case, so that no ranking setting carries over to the next one.
        ToolRecommender engine;
        engine.setRules(obj(text.constData()));
        engine.setToolLibrary(QJsonArray{tool("a", 2), tool("b", 3), tool("c", 1), tool("d", 4)});
        const QJsonObject result = engine.recommendForInput({});
        EXPECT_EQ(ids(result.value("candidates").toArray()), c.order) << c.ranking;
        EXPECT_EQ(result.value("engineStatus").toString(), QString(c.status)) << c.ranking;
    }
}

TEST(RuleEngine, EqualScoresKeepLibraryOrder)
{
    ToolRecommender engine;
    engine.setRules(obj(R"({"id":"r","defaultScore":1})"));
    QJsonArray library;
    QStringList order;
    // A long list matters: unstable sorts often keep short runs of equal elements in order, so the
    // four tools of the ranking test could pass by luck.
    for (int i = 0; i < 40; ++i) {
        library.append(tool(QString::number(i), 1));
        order << QString::number(i);
    }
    engine.setToolLibrary(library);
    EXPECT_EQ(ids(engine.recommendForInput({}).value("candidates").toArray()), order);
}

// Evaluates single conditions against a fixed context, without a rule set or a library. The
// context holds the same value in different kinds (n is 4, text is "4"), members that are null,
// and an empty object, so that missing, null and empty can be told apart. The cases depend on
// these values; changing one can flip expectations in several tests.
class RuleEngineConditions : public ::testing::Test
{
protected:
    ToolRecommender engine;
    ToolRecommender::Context context = rulevalues::mapFromJson(obj(R"({
        "material": {"name": "Alu", "category": "metal", "none": null},
        "bare": {},
        "list": [1, 2, 3],
        "word": "",
        "tool": {"id": "t", "name": "tool", "categoryName": "ball_nose",
                 "tipDiameter": null, "cornerRadius": null, "fluteLength": 12,
                 "nullFlute": null, "tags": ["a", "b"], "n": 4, "text": "4",
                 "flag": true}})"));

    // The text must be a JSON object; conditions of other kinds have to go to evaluate directly,
    // since obj would turn them into an empty object, which holds.
    bool holds(const char* condition) { return engine.evaluate(obj(condition), context); }
};

// Members of one condition object are joined by "and", which is why the empty object holds and its
// "not" fails.
TEST_F(RuleEngineConditions, LogicalOperators)
{
    struct Case
    {
        const char* condition;
        bool holds;
    };
    // With an empty list, "and" and "nor" hold while "or", "xor" and "nand" fail. An operand that
    // is not a list counts as an empty one: "and" with a text holds, and "or" with an object fails
    // although that object alone would hold. "not" of 3 fails because a bare number counts as a
    // condition that holds.
    const Case cases[] = {
        {R"({"and":[]})", true},
        {R"({"or":[]})", false},
        {R"({"xor":[]})", false},
        {R"({"nand":[]})", false},
        {R"({"nor":[]})", true},
        {R"({"not":3})", false},
        {R"({"not":{"tool.n":5}})", true},
        {R"({"not":{}})", false},
        {R"({"and":"text"})", true},
        {R"({"or":{"tool.n":4}})", false},
        {R"({"xor":[{"tool.n":4},{"tool.n":5}]})", true},
        {R"({"xor":[{"tool.n":4},{"tool.n":4}]})", false},
        {R"({"nand":[{"tool.n":4},{"tool.n":5}]})", true},
        {R"({"nand":[{"tool.n":4},{"tool.n":4}]})", false},
        {R"({"nor":[{"tool.n":5}]})", true},
        {R"({"or":[{"tool.n":5},{"tool.n":4}]})", true},
        {R"({"and":[{"tool.n":4},{"tool.n":5}]})", false},
        {R"({})", true},
        {R"({"tool.n":4,"tool.id":"t"})", true},
        {R"({"tool.n":4,"tool.id":"u"})", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holds(c.condition), c.holds) << c.condition;
    EXPECT_TRUE(engine.evaluate(QJsonValue(3), context));
    // Holds although tool.n is 4, not 9: the list's content is not looked at.
    EXPECT_TRUE(engine.evaluate(QJsonArray{obj(R"({"tool.n":9})")}, context));
}

// On a missing value the negative operators (notIn, notContains) hold and the others, such as "<"
// and "in", fail. A null cornerRadius both exists and is null, so "exists" and "isNull" are not
// opposites; an empty text also counts as null. The operand of these checks is read as a flag:
// "FALSE" and 0.4 are false, 0.6 and "yes" are true. So exists 0.4 asks for absence, and fails for
// tool.n, which is present.
TEST_F(RuleEngineConditions, FieldOperators)
{
    // Text starting with "$." is looked up in the context, also inside a list: tool.n <=
    // $.tool.fluteLength compares 4 with 12. A reference to a null or missing member makes the
    // comparison fail. A referenced list stays one element of the outer list. Paths do not resolve
    // with an empty segment, through a text, or by index into a list.
    struct Case
    {
        const char* condition;
        bool holds;
    };
    // between includes its bounds and needs exactly two; with three, both it and notBetween fail,
    // so one is not the negation of the other. The text "4" equals the number 4 and lies between
    // "3" and "5", but "4" > 3 fails; likewise true equals 1 but is not greater than 0. List
    // membership uses the tolerant number comparison, so 2.0000000000001 is found in [1, 2, 3].
    const Case cases[] = {
        // between / notBetween
        {R"({"tool.n":{"between":[1,4]}})", true},
        {R"({"tool.n":{"between":[5,9]}})", false},
        {R"({"tool.n":{"between":[1,4,9]}})", false},
        {R"({"tool.n":{"notBetween":[1,4,9]}})", false},
        {R"({"tool.n":{"notBetween":[5,9]}})", true},
        {R"({"tool.text":{"between":["3",true]}})", false},
        {R"({"tool.text":{"between":["3","5"]}})", true},
        // null tips and null corner radius
        {R"({"tool.tipDiameter":{">":0}})", false},
        {R"({"tool.tipDiameter":{"!=":1}})", true},
        {R"({"tool.cornerRadius":{"exists":true}})", true},
        {R"({"tool.cornerRadius":{"isNull":true}})", true},
        {R"({"tool.cornerRadius":{"notNull":true}})", false},
        {R"({"tool.missing":{"exists":false}})", true},
        {R"({"tool.missing":{"notExists":"yes"}})", true},
        {R"({"tool.missing":{"exists":"FALSE"}})", true},
        {R"({"tool.n":{"exists":0.4}})", false},
        {R"({"tool.n":{"exists":0.6}})", true},
        {R"({"word":{"isNull":1}})", true},
        {R"({"tool.n":{"isNull":false}})", true},
        {R"({"tool.n":{"exists":[1]}})", false},
        // missing or null actual
        {R"({"tool.missing":{"notIn":[1]}})", true},
        {R"({"tool.missing":{"notContains":"x"}})", true},
        {R"({"tool.missing":{"<":1}})", false},
        {R"({"tool.missing":{"in":[1]}})", false},
        // shorthand on a missing or null category
        {R"({"bare.category":"metal"})", false},
        {R"({"material.none":"metal"})", false},
        {R"({"material.category":"metal"})", true},
        {R"({"material.category":"Metal"})", false},
        // references
        {R"({"tool.n":{"<=":"$.tool.fluteLength"}})", true},
        {R"({"tool.n":{"<=":"$.tool.nullFlute"}})", false},
        {R"({"tool.n":{"<=":"$.tool.gone"}})", false},
        {R"({"tool.n":{"in":["$.tool.fluteLength", "$.list"]}})", false},
        {R"({"tool.n":{"in":[3, "$.tool.n"]}})", true},
        // paths
        {R"({"tool..name":{"exists":true}})", false},
        {R"({"tool.name.":{"exists":true}})", false},
        {R"({"list.0":{"exists":true}})", false},
        {R"({"tool.name.x":{"exists":true}})", false},
        // in / contains
        {R"({"tool.n":{"in":[1,4.0]}})", true},
        {R"({"tool.n":{"in":"4"}})", false},
        {R"({"tool.n":{"notIn":[]}})", true},
        {R"({"tool.categoryName":{"contains":"nose"}})", true},
        {R"({"tool.categoryName":{"contains":"Nose"}})", false},
        {R"({"tool.n":{"contains":4}})", false},
        {R"({"tool.n":{"notContains":4}})", true},
        {R"({"tool.tags":{"contains":"b"}})", true},
        {R"({"list":{"contains":2.0000000000001}})", true},
        {R"({"tool.tags":{"containsAny":["x","a"]}})", true},
        {R"({"tool.tags":{"containsAny":[]}})", false},
        {R"({"tool.tags":{"containsAll":["a","b"]}})", true},
        {R"({"tool.tags":{"containsAll":["a","c"]}})", false},
        {R"({"tool.tags":{"containsAll":[]}})", true},
        {R"({"bare":{"containsAll":["a"]}})", false},
        // mixed kinds and unknown operators
        {R"({"tool.text":{"=":4}})", true},
        {R"({"tool.text":{">":3}})", false},
        {R"({"tool.flag":{"=":1}})", true},
        {R"({"tool.flag":{">":0}})", false},
        {R"({"tool.n":{"~":4}})", false},
        {R"({"tool.n":{}})", true},
        {R"({"tool.n":{">":1,"<":3}})", false},
    };
    // Several operators on one field must all hold: 4 passes ">" 1 but fails "<" 3. No operators
    // at all hold, while an unknown one fails.
    for (const Case& c : cases)
        EXPECT_EQ(holds(c.condition), c.holds) << c.condition;
}

TEST_F(RuleEngineConditions, NumberComparisonTolerances)
{
    struct Case
    {
        double a;
        const char* op;
        double b;
        bool holds;
    };
    // Values 1e-13 apart count as equal, so ">" fails and ">=" holds. Near zero the two kinds of
    // comparison differ: 1e-10 equals 0 and is also greater than 0, so ordering there allows less
    // slack than equality. "between" fails since its second operand is no pair of bounds.
    const Case cases[] = {
        {0.30000000000000004, "=", 0.3, true},
        {1.0, ">", 0.9999999999999, false},
        {1.0, ">=", 0.9999999999999, true},
        {0.9999999999999, "<", 1.0, false},
        {0.9999999999999, "<=", 1.0, true},
        {1e-10, ">", 0.0, true},
        {1e-10, "=", 0.0, true},
        {1e-10, "!=", 0.0, false},
        {2.0, "==", 2.5, false},
        {2.0, "<", 2.5, true},
        {2.0, "!=", 2.5, true},
        {2.0, "between", 2.5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.compareValues(c.a, c.b, QString::fromLatin1(c.op)), c.holds)
            << c.a << c.op << c.b;
    // Texts have no order here: "a" < "b" fails, though the two do compare as different.
    EXPECT_FALSE(engine.compareValues(QString("a"), QString("b"), "<"));
    EXPECT_TRUE(engine.compareValues(QString("a"), QString("b"), "!="));
    // An invalid value equals no number, so "=" fails and "!=" holds rather than both failing.
    EXPECT_FALSE(engine.compareValues(QVariant(), QVariant(1.0), "="));
    EXPECT_TRUE(engine.compareValues(QVariant(), QVariant(1.0), "!="));
    EXPECT_TRUE(engine.compareValues(QVariantList{1.0, QString("x")},
                                     QVariantList{1.0, QString("x")}, "="));
}

TEST_F(RuleEngineConditions, PathsAndReferences)
{
    // A missing member gives an invalid QVariant, and so does the empty path below, which does not
    // stand for the whole context.
    EXPECT_FALSE(engine.resolvePath(context, "tool.gone").isValid());
    EXPECT_TRUE(rulevalues::isNull(engine.resolvePath(context, "tool.tipDiameter")));
    EXPECT_EQ(engine.resolvePath(context, "tool.n").toDouble(), 4.0);
    EXPECT_FALSE(engine.resolvePath(context, "").isValid());
    // References are replaced at any depth shown here, in a list and in a map within it, and keep
    // the type of their target: 4.0 stays a number. "$x" has no dot after the dollar sign, so it
    // stays plain text.
    const QVariant resolved = engine.resolveValue(
        context,
        QVariantList{QString("$.tool.n"), QVariantMap{{"k", QString("$.tool.id")}}, QString("$x")});
    EXPECT_EQ(resolved,
              QVariant(QVariantList{4.0, QVariantMap{{"k", QString("t")}}, QString("$x")}));
}

TEST(RuleEngine, ToolReplacesTheInputsToolMember)
{
    ToolRecommender engine;
    engine.setRules(
        obj(R"({"id":"r","preFilterRules":[{"conditions":{"tool.id":{"exists":true}}}]})"));
    engine.setToolLibrary(QJsonArray{tool("a", 1)});
    // The input's own tool has no id. Were it the one the filter sees, the "exists" check would
    // fail and the status would be all_rejected.
    const QJsonObject result = engine.recommendForInput(obj(R"({"tool":{"other":1}})"));
    EXPECT_EQ(result.value("engineStatus").toString(), "ok");
}

} // namespace
