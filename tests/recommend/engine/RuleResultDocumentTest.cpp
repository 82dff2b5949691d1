// The engine object: loading ciphered rule sets, the walk over toolpaths
// and tool roles, and the shape of the result document.
#include "model/Tool.h"
#include "recommend/engine/RulesCrypto.h"
#include "recommend/engine/ToolRecommender.h"

#include <QtGlobal>

// Stays outside the unnamed namespace below: declared in there, the name would have internal
// linkage and the linker could not match it with its definition in another source file.
const char* rulesKeyFilePath();

#include <gtest/gtest.h>

namespace {

QJsonObject docJson(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Checks that the engine's bytes are one valid JSON array before handing them on. The checks are
// EXPECT, since ASSERT needs a void function; after a failure the caller gets an empty array, so a
// size assertion is what stops a test before it indexes nothing.
QJsonArray runDocument(ToolRecommender& engine, const QJsonObject& job, const QList<Tool>& tools)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(engine.process(job, tools), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_TRUE(doc.isArray());
    return doc.array();
}

Tool flat(const QString& id, double diameter, double flute)
{
    Tool t;
    t.setId(id);
    t.setToolName(id);
    t.setToolType(1);
    t.setMetalDuty(1);
    t.setDiameter(diameter);
    t.setHandleDiameter(diameter);
    t.setTipDiameter(0);
    t.setFluteLength(flute);
    t.setCornerRadius(0);
    return t;
}

// Rejects flutes shorter than the effective depth; prefers big cutters for
// roughing roles and small ones for clean-up.
const char* kRules = R"({"id":"test-rules","preFilterRules":[
  {"id":"reach","conditions":{"tool.fluteLength":{">=":"$.strategy.effectiveCutDepth"}},
   "onFail":{"reason":"Flute too short"}}],
  "scoreRules":[
  {"id":"rough-big","conditions":{"strategy.role":"roughing_main_tool"},"score":0},
  {"id":"size","conditions":{"strategy.role":{"!=":"cleanup_small_tool"}},"score":1}],
  "ranking":{"sortBy":"score"}})";

// GoogleTest builds a new fixture for each test, so a test may swap the rules or run the engine
// without affecting the next one. The temporary directory goes away with the fixture, along with
// the files written into it.
class RuleResultDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        engine.setRules(docJson(kRules));
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    ToolRecommender engine;
    // The flute lengths drive the reach rule: a cut depth of 3 passes all three cutters, 6 rejects
    // c (4 < 6), and 50 rejects all of them.
    QList<Tool> tools{flat("a", 6, 20), flat("b", 3, 8), flat("c", 2, 4)};
};

TEST_F(RuleResultDocument, JobsWithoutToolpathsGiveAnEmptyArray)
{
    EXPECT_EQ(runDocument(engine, {}, tools), QJsonArray());
    EXPECT_EQ(runDocument(engine, docJson(R"({"toolpaths":{}})"), tools), QJsonArray());
    EXPECT_EQ(engine.tools().size(), 3);
}

TEST_F(RuleResultDocument, EmptyRolesKeepJobAndToolpath)
{
    // The toolpath gives no depth of its own, so the model height of 5 becomes the effective
    // depth. An empty toolRoles array still selects the per-role shape, with two empty lists
    // instead of one direct recommendation.
    const QJsonArray doc = runDocument(
        engine, docJson(R"({"model":{"height":5},"toolpaths":[{"name":"p","toolRoles":[]}]})"),
        tools);
    ASSERT_EQ(doc.size(), 1);
    const QJsonObject summary = doc[0].toObject();
    EXPECT_EQ(summary.value("recommendedTools").toArray(), QJsonArray());
    EXPECT_EQ(summary.value("roleResults").toArray(), QJsonArray());
    EXPECT_EQ(summary.value("toolpath").toObject(),
              docJson(R"({"name":"p","effectiveCutDepth":5})"));
    EXPECT_TRUE(summary.value("job").isObject());
}

TEST_F(RuleResultDocument, TwoRolePocketRunsEachRole)
{
    // Depths are given as negative end positions and come out positive: -6 on the toolpath becomes
    // 6, and the second role's own -3 overrides it with 3. The third role is a bare number, to
    // show that a malformed entry keeps its place in the results.
    const QJsonObject job = docJson(R"({"material":{"name":"Aluminium 6061"},
      "blank":{"length":100,"width":50,"height":20.5},"model":{"height":6},
      "toolpaths":[{"operation":"2d_pocket","machiningEndDepth":-6,"toolRoles":[
        {"role":"roughing_main_tool","operation":"2d_pocket_roughing"},
        {"role":"cleanup_small_tool","operation":"2d_pocket_cleanup","machiningEndDepth":-3},
        7]}]})");
    const QJsonArray doc = runDocument(engine, job, tools);
    ASSERT_EQ(doc.size(), 1);
    const QJsonObject summary = doc[0].toObject();
    const QJsonArray roles = summary.value("roleResults").toArray();
    ASSERT_EQ(roles.size(), 3);

    const QJsonObject rough = roles[0].toObject();
    EXPECT_EQ(rough.value("role").toString(), "roughing_main_tool");
    EXPECT_EQ(rough.value("operation").toString(), "2d_pocket_roughing");
    EXPECT_EQ(rough.value("effectiveCutDepth").toDouble(), 6.0);
    EXPECT_EQ(rough.value("rejectedCount").toInt(), 1); // c's 4 mm flute
    EXPECT_EQ(rough.value("libraryCount").toInt(), 3);
    EXPECT_EQ(rough.value("topRejectReasons").toArray(), QJsonArray{"Flute too short"});
    const QJsonObject best = rough.value("recommendedTool").toObject();
    // Cutters a and b survive and match the same two rules, so both score 0 + 1 = 1 and the score
    // alone does not separate them. Cutter a, the larger and the first in the library, is expected
    // on top.
    EXPECT_EQ(best.value("toolId").toString(), "a");
    // A matching rule is listed even when it adds nothing: rough-big has score 0.
    EXPECT_EQ(best.value("matchedRules").toArray(), (QJsonArray{"rough-big", "size"}));
    EXPECT_EQ(best.value("rawToolName").toString(), "a");
    EXPECT_EQ(best.value("categoryName").toString(), "flat_end");
    EXPECT_TRUE(best.value("tipDiameter").isNull());
    EXPECT_EQ(best.keys().size(), 16);

    // The clean-up role's own depth lets every cutter reach.
    const QJsonObject cleanup = roles[1].toObject();
    EXPECT_EQ(cleanup.value("effectiveCutDepth").toDouble(), 3.0);
    EXPECT_EQ(cleanup.value("rejectedCount").toInt(), 0);
    EXPECT_EQ(cleanup.value("operation").toString(), "2d_pocket_cleanup");
    // The non-object role is an empty role over the toolpath.
    EXPECT_FALSE(roles[2].toObject().contains("role"));
    // Without an operation of its own, the role takes the toolpath's.
    EXPECT_EQ(roles[2].toObject().value("operation").toString(), "2d_pocket");

    const QJsonArray recommended = summary.value("recommendedTools").toArray();
    ASSERT_EQ(recommended.size(), 3);
    EXPECT_EQ(recommended[0], rough.value("recommendedTool"));
    const QJsonObject tp = summary.value("toolpath").toObject();
    EXPECT_FALSE(tp.contains("toolRoles"));
    EXPECT_EQ(tp.value("effectiveCutDepth").toDouble(), 6.0);

    const QJsonObject jobSummary = summary.value("job").toObject();
    EXPECT_EQ(jobSummary.value("blank").toObject().value("spec").toString(), "100x50x20.5mm");
    EXPECT_EQ(jobSummary.value("material").toObject().value("category").toString(), "metal");
}

TEST_F(RuleResultDocument, RolesSeeTheirParentOperation)
{
    // Both conditions of the rule must hold for a cutter to pass. The parent operation is the
    // toolpath's and matches for both roles; the role's own operation matches just for the first,
    // so the second role loses every cutter.
    engine.setRules(docJson(R"({"id":"p","preFilterRules":[
      {"conditions":{"strategy.parentOperation":"2d_pocket",
                     "strategy.operation":"2d_pocket_roughing"}}]})"));
    const QJsonArray doc = runDocument(engine, docJson(R"({"toolpaths":[{"operation":"2d_pocket",
      "toolRoles":[{"role":"roughing_main_tool","operation":"2d_pocket_roughing"},
                   {"role":"cleanup_small_tool","operation":"2d_pocket_cleanup"}]}]})"),
                                       tools);
    const QJsonArray roles = doc[0].toObject().value("roleResults").toArray();
    EXPECT_EQ(roles[0].toObject().value("engineStatus").toString(), "ok");
    EXPECT_EQ(roles[1].toObject().value("engineStatus").toString(), "all_rejected");
}

TEST_F(RuleResultDocument, AllRejectedSummary)
{
    // Without toolRoles the summary itself carries the recommendation. The depth of 50 is beyond
    // the longest flute, 20, so the reach rule rejects the whole library; the second toolpath, a
    // bare number, must still yield an entry.
    const QJsonArray doc =
        runDocument(engine, docJson(R"({"toolpaths":[{"requiredCutDepth":50},3]})"), tools);
    ASSERT_EQ(doc.size(), 2);
    const QJsonObject summary = doc[0].toObject();
    EXPECT_TRUE(summary.value("recommendedTool").isNull());
    EXPECT_EQ(summary.value("candidates").toArray(), QJsonArray());
    EXPECT_EQ(summary.value("engineStatus").toString(), "all_rejected");
    EXPECT_EQ(summary.value("rejectedCount").toInt(), summary.value("libraryCount").toInt());
    EXPECT_EQ(summary.value("toolpath").toObject().value("effectiveCutDepth").toDouble(), 50.0);
    // A non-object toolpath is an empty one: the model height (none) is 0.
    EXPECT_EQ(doc[1].toObject().value("effectiveCutDepth").toDouble(-1), 0.0);
    EXPECT_FALSE(doc[1].toObject().contains("operation"));
}

TEST_F(RuleResultDocument, SummaryDefaults)
{
    const QJsonObject summary = engine.summarizeRecommendation({}, {});
    EXPECT_EQ(summary.value("engineStatus").toString(), "no_candidate");
    // The default of -1 tells a real 0 from a missing count, which a plain toInt() would also read
    // as 0.
    EXPECT_EQ(summary.value("libraryCount").toInt(-1), 0);
    EXPECT_EQ(summary.value("rejectedCount").toInt(-1), 0);
    EXPECT_TRUE(summary.value("recommendedTool").isNull());
    EXPECT_FALSE(summary.contains("role"));
}

TEST_F(RuleResultDocument, JobAndDimensionSummaries)
{
    // A missing dimension counts as 0 in the spec text, yet no height key is added to the object.
    EXPECT_EQ(engine.summarizeDimensions(docJson(R"({"length":100,"width":50})")),
              docJson(R"({"length":100,"width":50,"spec":"100x50x0mm"})"));
    EXPECT_EQ(engine.summarizeJob(docJson(R"({"material":{"name":"Acrylic"}})"))
                  .value("material")
                  .toObject(),
              QJsonObject({{"name", "Acrylic"},
                           {"category", "non_metal"},
                           {"categoryName", QString::fromUtf8("非金属")}}));
    const QJsonObject unknown =
        engine.summarizeJob(docJson(R"({"material":{"name":"Unobtainium"}})"))
            .value("material")
            .toObject();
    EXPECT_TRUE(unknown.value("category").isNull());
    EXPECT_EQ(unknown.value("categoryName").toString(), QString::fromUtf8("未知材质"));
    const QJsonObject none = engine.summarizeJob({});
    EXPECT_FALSE(none.value("material").toObject().contains("name"));
    EXPECT_EQ(none.value("model").toObject().value("spec").toString(), "0x0x0mm");
}

TEST_F(RuleResultDocument, LoadingRuleFiles)
{
    ToolRecommender loaded;
    EXPECT_FALSE(loaded.loadRules(dir.filePath("absent.dat")));
    EXPECT_FALSE(loaded.isRulesLoaded());

    const QString plain = writeFile("plain.dat", kRules);
    EXPECT_FALSE(loaded.loadRules(plain));

    // This one decrypts and parses, but a rule set must be an object at the top level.
    const QString array = writeFile("array.dat", RulesCrypto::encrypt("[1,2]", nullptr));
    EXPECT_FALSE(loaded.loadRules(array));
    const QString noId =
        writeFile("noid.dat", RulesCrypto::encrypt(R"({"defaultScore":1})", nullptr));
    // The return value and isRulesLoaded answer different questions. A set without an id is
    // accepted by loadRules, but the engine does not count as having rules.
    EXPECT_TRUE(loaded.loadRules(noId));
    EXPECT_FALSE(loaded.isRulesLoaded());

    const QString good = writeFile("good.dat", RulesCrypto::encrypt(kRules, nullptr));
    ToolRecommender fromFile(good);
    EXPECT_TRUE(fromFile.isRulesLoaded());
    EXPECT_EQ(fromFile.ruleSet(), docJson(kRules));
    // Failed reloads keep the set in use.
    for (const QString& bad : {plain, array, dir.filePath("absent.dat")}) {
        // The three files fail at different stages: decryption, the JSON shape and opening. The
        // rules are compared after each, so a load that cleared the old set before failing would
        // show.
        EXPECT_FALSE(fromFile.loadRules(bad));
        EXPECT_TRUE(fromFile.isRulesLoaded());
        EXPECT_EQ(fromFile.ruleSet(), docJson(kRules));
    }
}

// The warnings name the failure and the path; they never carry key bytes.
QStringList gMessages;
// Qt's message handler is a plain function pointer with no user data, so the messages go into a
// list at namespace scope. The message type is ignored: one debug line too many would also change
// the counts checked below.
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gMessages << message;
}

TEST_F(RuleResultDocument, WarningsOfFailedLoads)
{
    const QString plain = writeFile("plain.dat", kRules);
    const QString array = writeFile("array.dat", RulesCrypto::encrypt("[]", nullptr));
    QByteArray tampered = RulesCrypto::encrypt(kRules, nullptr);
    // Byte 30 lies past the 8-byte header and the 12-byte nonce, so the header checks pass and the
    // authentication is what fails.
    tampered[30] = static_cast<char>(tampered[30] ^ 0x40);
    const QString bad = writeFile("bad.dat", tampered);

    gMessages.clear();
    // Installed after the files are written, so messages from preparing them are not counted, and
    // put back before the checks; the handler is global to the process and would otherwise stay in
    // place for later tests.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    ToolRecommender loaded;
    loaded.loadRules(plain);
    loaded.loadRules(array);
    loaded.loadRules(bad);
    loaded.loadRules(dir.filePath("absent.dat"));
    qInstallMessageHandler(previous);

    ASSERT_EQ(gMessages.size(), 4);
    EXPECT_EQ(gMessages[0], QStringLiteral("Failed to decrypt rules file: \"%1\" \"Invalid rules "
                                           "blob magic\"")
                                .arg(plain));
    EXPECT_EQ(gMessages[1],
              QStringLiteral("Failed to parse decrypted rules JSON: \"%1\"").arg(array));
    EXPECT_EQ(gMessages[2],
              QStringLiteral("Failed to decrypt rules file: \"%1\" \"AES-GCM decrypt/auth failed "
                             "(-18)\"")
                  .arg(bad));
    EXPECT_TRUE(gMessages[3].startsWith("Failed to open rules file:"));
}

// Every failing load under the program's key: no message carries key bytes
// (as hex or raw), whatever went wrong.
class RulesBlobCipherLogs : public RuleResultDocument
{
};

TEST_F(RulesBlobCipherLogs, NoLogLineHoldsTheKey)
{
    QByteArray key;
    ASSERT_TRUE(RulesCrypto::readKeyFile(QString::fromUtf8(rulesKeyFilePath()), &key, nullptr));
    QByteArray tampered = RulesCrypto::encrypt(kRules, nullptr);
    tampered[tampered.size() - 1] = static_cast<char>(tampered[tampered.size() - 1] ^ 1);
    QByteArray version = RulesCrypto::encrypt(kRules, nullptr);
    version[4] = 9;
    // Seven ways to fail. short.dat is 8 + 28 = 36 bytes, enough for the header but with no
    // payload. The last two files consist of the key itself, raw and as hex, so a message that
    // quoted file content would expose it and be caught below.
    const QStringList paths{
        writeFile("plain.dat", kRules),
        writeFile("tag.dat", tampered),
        writeFile("version.dat", version),
        writeFile("short.dat", QByteArray("KSWL\1\0\0\0", 8) + QByteArray(28, 0)),
        writeFile("array.dat", RulesCrypto::encrypt("[]", nullptr)),
        writeFile("key.dat", key),
        writeFile("hexkey.dat", key.toHex())};

    gMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    for (const QString& path : paths) {
        ToolRecommender loaded;
        EXPECT_FALSE(loaded.loadRules(path)) << path.toStdString();
    }
    qInstallMessageHandler(previous);

    ASSERT_EQ(gMessages.size(), paths.size());
    for (const QString& message : gMessages) {
        EXPECT_FALSE(message.contains(QString::fromLatin1(key.toHex()), Qt::CaseInsensitive));
        EXPECT_FALSE(message.toLatin1().contains(key));
    }
}

} // namespace
