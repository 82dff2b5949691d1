// Every recommendation text names a rule the library really breaks: over
// the library seeded at first start (its real contents), with or without a
// cutter the user added on the Custom Tools root, and over a seeded family
// of parts (their cut depths), each sentence's stated rule is checked
// against the library file itself, read here with SQL, not through the
// store the recommendation reads.
#include "tests/library/LibraryDbFixture.h"

#include "library/CutterLibraryStore.h"
#include "library/LibraryProvisioning.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"
#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/ReliefFinishingChoice.h"
#include "recommend/strategies/ToolFilter.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

namespace {

// A cutter as the library file holds it, with cutting data for the asked
// material.
struct Held
{
    QString name;
    int type = 0;
    double shank = 0.0;
    double diameter = 0.0;
    double tip = 0.0;
    double flute = 0.0;
    int metalDuty = 0;
};

struct UserCutter
{
    QString name;
    int type = 1; // flat end
    double shank = 3.175;
    double diameter = 3.175;
    double flute = 30.0;
    int metalDuty = 1;
};

class RecommendationTrue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Failed);
        ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
        info.vecClamDiameter = {1}; // the default 3.175 mm collet
        info.lstClamDiameter = {3.175};
        useMaterial(QStringLiteral("Aluminium 6061"));
        reload();
    }
    void TearDown() override { ToolFilter::invalidateInitialToolsCache(); }

    void reload()
    {
        file.arrange().close();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
        ToolFilter::invalidateInitialToolsCache();
    }

    void useMaterial(const QString& name)
    {
        QSqlQuery query(file.arrange());
        query.prepare("SELECT m.materialID, c.metalDuty FROM t_MaterialList m JOIN "
                      "t_MaterialCategory c ON c.materialCategoryID = m.materialCategoryID WHERE "
                      "m.materialSubcategoryName = :name");
        query.bindValue(":name", name);
        ASSERT_TRUE(query.exec() && query.next()) << name.toStdString();
        StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        stock.materialobj.materialId = query.value(0).toString();
        stock.materialobj.materialSubcategoryName = name;
        stock.material.metalDuty = query.value(1).toInt();
        file.arrange().close();
        ToolFilter::invalidateInitialToolsCache();
    }

    static QString materialId()
    {
        return ProjectManager::getInstance().getProjectInfo().stStockInfo.materialobj.materialId;
    }

    // The user's cutters on the Custom Tools root replaced by `cutters`,
    // each with cutting data for every material.
    void setUserCutters(const std::vector<UserCutter>& cutters)
    {
        {
            QSqlQuery query(file.arrange());
            ASSERT_TRUE(query.exec("DELETE FROM t_CustomerCutterProperties"));
            ASSERT_TRUE(query.exec("DELETE FROM t_CustomCutterList"));
            int n = 0;
            for (const UserCutter& c : cutters) {
                const QString id = QStringLiteral("{user-%1}").arg(++n);
                query.prepare("INSERT INTO t_CustomCutterList (cutterId, groupId, cutterName, "
                              "cutterNumber, cutterCategoryId, cutterDiameter, cutterMaxDiameter, "
                              "cutterFluteLength, cutterShoulderLength, cutterStickoutLength, "
                              "metalDuty) VALUES (?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                for (const QVariant& v :
                     {QVariant(id), QVariant(c.name), QVariant(20 + n), QVariant(c.type),
                      QVariant(c.shank), QVariant(c.diameter), QVariant(c.flute),
                      QVariant(c.flute + 2), QVariant(c.flute + 12), QVariant(c.metalDuty)})
                    query.addBindValue(v);
                ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
                query.prepare("INSERT INTO t_CustomerCutterProperties (propertiesId, materialId, "
                              "cutterID, spindleSpeed, feedRate, plungeFeedRate, stepDown, "
                              "stepOver, stepOverPercent, coolant, lastUpdateDate) SELECT ? || "
                              "materialID, materialID, ?, 12000, 600, 200, 1.0, 1.0, 40.0, 0, "
                              "'2026-12-01T00:00:00Z' FROM t_MaterialList");
                query.addBindValue(id + QLatin1Char('-'));
                query.addBindValue(id);
                ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
            }
        }
        reload();
    }

    // Every cutter of both tables with cutting data for the stock's
    // material on a shank some collet holds.
    std::vector<Held> held()
    {
        const QList<double> collets =
            ToolRecommendationAPI::chuckDiametersFromCodes({0, 1, 2, 3, 4});
        std::vector<Held> out;
        QSqlQuery query(file.arrange());
        for (const auto& [list, data] :
             {std::pair<const char*, const char*>{"t_TovrinCutterList", "t_TovrinCutterProperties"},
              {"t_CustomCutterList", "t_CustomerCutterProperties"}}) {
            query.prepare(QStringLiteral("SELECT DISTINCT c.cutterName, c.cutterCategoryId, "
                                         "c.cutterDiameter, c.cutterMaxDiameter, "
                                         "c.cutterTipDiameter, c.cutterFluteLength, c.metalDuty "
                                         "FROM %1 c JOIN %2 p ON p.cutterID = c.cutterId WHERE "
                                         "p.materialId = ?")
                              .arg(QLatin1String(list), QLatin1String(data)));
            query.addBindValue(materialId());
            EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
            while (query.next()) {
                Held h{query.value(0).toString(), query.value(1).toInt(),
                       query.value(2).toDouble(), query.value(3).toDouble(),
                       query.value(4).toDouble(), query.value(5).toDouble(),
                       query.value(6).toInt()};
                if (collets.contains(h.shank))
                    out.push_back(h);
            }
        }
        file.arrange().close();
        return out;
    }

    librarytest::LibraryFile file;
};

// Over a seeded family of parts (cut depths from 4 to 45 mm), with a user's
// cutter on the Custom Tools root on every other one: what the roughing's
// answer says is what the library file holds.
TEST_F(RecommendationTrue, TheRoughingAdviceStatesWhatTheLibraryHolds)
{
    static const QRegularExpression longest(
        QStringLiteral("The cut depth is ([0-9.]+) mm; the longest flute in the library, for any "
                       "collet, is ([0-9.]+) mm"));
    static const QRegularExpression collet(
        QStringLiteral("A ([0-9.]+) mm collet would hold (.+), which serves this toolpath"));
    ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    for (std::uint32_t seed = 0; seed < 16; ++seed) {
        std::mt19937 dice(seed);
        const double depth = std::uniform_real_distribution<double>(4.0, 45.0)(dice);
        std::vector<UserCutter> mine;
        if (seed % 2 == 1) {
            const double shanks[] = {3.175, 6.0, 6.35};
            UserCutter c;
            c.shank = shanks[dice() % 3];
            c.diameter = c.shank;
            c.flute = std::uniform_real_distribution<double>(12.0, 50.0)(dice);
            c.name = QStringLiteral("My flat %1").arg(seed);
            mine.push_back(c);
        }
        ASSERT_NO_FATAL_FAILURE(setUserCutters(mine));
        SCOPED_TRACE("seed " + std::to_string(seed) + ", depth " + std::to_string(depth) +
                     (mine.empty() ? std::string()
                                   : ", user flute " + std::to_string(mine[0].flute) + " on " +
                                         std::to_string(mine[0].shank)));
        info.stModelInfo.requiredCutDepth = static_cast<float>(depth);
        const ToolRecommendationResponse answer = ToolRecommendationAPI::recommend(
            QStringLiteral("3D Relief Rough-1"), QStringLiteral("roughing"), QString());
        const std::vector<Held> library = held();
        const QString said = answer.failure.message;

        // A user's cutter on the default collet that reaches serves.
        if (!mine.empty() && mine[0].shank == 3.175 && mine[0].flute >= depth + 0.5) {
            EXPECT_EQ(answer.status, ToolRecommendationStatus::Success) << said.toStdString();
        }
        if (answer.status == ToolRecommendationStatus::Success) {
            ASSERT_FALSE(answer.results.isEmpty());
            const Tool& tool = answer.results.front().tool;
            EXPECT_DOUBLE_EQ(tool.getHandleDiameter(), 3.175);
            EXPECT_GE(tool.getFluteLength(), depth - 0.5) << tool.getToolName().toStdString();
            continue;
        }
        ASSERT_FALSE(said.isEmpty());
        std::printf(
            "[ said ] seed %u depth %.1f | %s\n", seed, depth,
            QString(said).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().constData());
        if (const QRegularExpressionMatch m = longest.match(said); m.hasMatch()) {
            // The longest flute of every cutter with the material's data,
            // the user's included, and short of the depth.
            double most = 0.0;
            for (const Held& h : library)
                most = std::max(most, h.flute);
            EXPECT_NEAR(m.captured(2).toDouble(), most, 1e-6) << said.toStdString();
            EXPECT_LT(most, depth);
        } else if (const QRegularExpressionMatch c = collet.match(said); c.hasMatch()) {
            // The named cutter is in the file, on that shank, with the
            // material's data, and reaches.
            const double size = c.captured(1).toDouble();
            EXPECT_FALSE(info.lstClamDiameter.contains(size));
            const auto named = std::find_if(library.begin(), library.end(),
                                            [&](const Held& h) { return h.name == c.captured(2); });
            ASSERT_NE(named, library.end()) << said.toStdString();
            EXPECT_DOUBLE_EQ(named->shank, size);
            EXPECT_GE(named->flute, depth - 0.5);
        }
        // A flute in the library that reaches is never said to be missing.
        const bool reaches = std::any_of(library.begin(), library.end(), [&](const Held& h) {
            return h.flute >= depth && h.metalDuty == 1 && (h.type == 0 || h.type == 1);
        });
        if (reaches) {
            EXPECT_FALSE(longest.match(said).hasMatch()) << said.toStdString();
        }
    }
}

// The finishing passes' advice on the library's real contents, for metal
// and for wood: each box states the rule of its own pass, the same every
// time it is asked, that rule is broken by every cutter the file holds
// with the material's data, and the cutters it names are the file's.
TEST_F(RecommendationTrue, TheFinishingAdviceNamesTheRuleItsCuttersBreak)
{
    // The passes' rules as a machinist states them.
    const auto metalFirst = [](const Held& h) {
        return (h.type == 3 && std::abs(h.tip - 0.5) < 0.01) || (h.type == 0 && h.diameter <= 2.0);
    };
    const auto metalSecond = [](const Held& h) {
        return (h.type == 3 && h.tip < 0.5) ||
               (h.type == 0 &&
                (std::abs(h.diameter - 1.0) <= 0.01 || std::abs(h.diameter - 1.5) <= 0.01));
    };
    const auto anyFinishing = [](const Held& h) { return h.type == 0 || h.type == 3; };
    const QList<double> collets{3.175};
    // A shallow part: every flute reaches (the reach has its own test).
    ProjectManager::getInstance().getProjectInfo().stModelInfo.requiredCutDepth = 0.0f;
    for (const char* material : {"Aluminium 6061", "MDF"}) {
        useMaterial(QString::fromLatin1(material));
        const bool metal =
            ProjectManager::getInstance().getProjectInfo().stStockInfo.material.metalDuty == 1;
        const std::vector<Held> library = held();
        const QList<RecommendedToolResult> found = relieffinishing::usableRecommendations(collets);
        for (int pass = 0; pass < found.size(); ++pass) {
            SCOPED_TRACE(std::string(material) + ", pass " + std::to_string(pass));
            const auto rule = !metal      ? std::function<bool(const Held&)>(anyFinishing)
                              : pass == 0 ? std::function<bool(const Held&)>(metalFirst)
                                          : std::function<bool(const Held&)>(metalSecond);
            const bool met = std::any_of(library.begin(), library.end(), rule);
            if (relieffinishing::holdsCutter(found[pass])) {
                EXPECT_TRUE(met) << "a cutter was found that the pass's rule refuses";
                continue;
            }
            // No collet gives one, so the advice is the library's.
            const QString said = relieffinishing::whatWouldServe(collets, pass);
            EXPECT_EQ(said, relieffinishing::whatWouldServe(collets, pass));
            EXPECT_FALSE(met) << said.toStdString();
            EXPECT_FALSE(said.contains(QLatin1String("holds no finishing cutter")));
            std::printf("[ said ] %s pass %d | %s\n", material, pass, said.toUtf8().constData());
            if (metal) {
                EXPECT_TRUE(said.contains(pass == 0 ? QLatin1String("first finishing pass")
                                                    : QLatin1String("second finishing pass")))
                    << said.toStdString();
            }
            // Each cutter the sentence lists holds the material's data
            // and is a ball nose or engraving cutter the rule refuses.
            int listed = 0;
            for (const Held& h : library)
                if (said.contains(h.name)) {
                    ++listed;
                    EXPECT_TRUE(anyFinishing(h)) << h.name.toStdString();
                    EXPECT_FALSE(rule(h)) << h.name.toStdString();
                }
            const bool anyHeld = std::any_of(library.begin(), library.end(), anyFinishing);
            EXPECT_EQ(listed > 0, anyHeld) << said.toStdString();
        }
    }
    // A small ball nose on the Custom Tools root serves both metal passes:
    // it stands among their candidates, after the shipped small ball noses
    // (the official groups are listed first).
    useMaterial(QStringLiteral("Aluminium 6061"));
    UserCutter ball;
    ball.name = QStringLiteral("My ball 1.5");
    ball.type = 0;
    ball.diameter = 1.5;
    ball.flute = 8.0;
    ASSERT_NO_FATAL_FAILURE(setUserCutters({ball}));
    const QList<RecommendedToolResult> now = relieffinishing::usableRecommendations(collets);
    ASSERT_EQ(now.size(), 2);
    for (const RecommendedToolResult& pass : now) {
        ASSERT_TRUE(relieffinishing::holdsCutter(pass));
        QStringList candidates{pass.tool.getToolName()};
        for (const Tool& alternative : pass.alternatives)
            candidates << alternative.getToolName();
        EXPECT_TRUE(candidates.contains(ball.name)) << candidates.join(", ").toStdString();
    }
}

// A finishing cutter whose flute does not reach the part's cut depth is
// never recommended, however well its kind and size suit the pass: on a
// part 14 mm deep the shipped small ball noses (reaching 6 to 10 mm) are
// left out on metal, and the advice names them as too short.
TEST_F(RecommendationTrue, AFinishingCutterThatDoesNotReachIsNotRecommended)
{
    useMaterial(QStringLiteral("Aluminium 6061"));
    const QList<double> collets{3.175};
    ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    for (const double depth : {7.5, 14.0}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        info.stModelInfo.requiredCutDepth = static_cast<float>(depth);
        const QList<RecommendedToolResult> found = relieffinishing::usableRecommendations(collets);
        for (int pass = 0; pass < found.size(); ++pass) {
            QList<Tool> offered = found[pass].alternatives;
            offered << found[pass].tool;
            for (const Tool& tool : offered) {
                if (!tool.getToolName().isEmpty()) {
                    EXPECT_GE(tool.getFluteLength(), depth - 0.01)
                        << tool.getToolName().toStdString();
                }
            }
            if (depth < 8.0) {
                EXPECT_TRUE(relieffinishing::holdsCutter(found[pass])) << pass;
            } else {
                ASSERT_FALSE(relieffinishing::holdsCutter(found[pass])) << pass;
                const QString said = relieffinishing::whatWouldServe(collets, pass);
                EXPECT_TRUE(said.contains(QLatin1String("do not reach the 14.00 mm cut depth")))
                    << said.toStdString();
                EXPECT_TRUE(said.contains(QLatin1String("Ball Nose 2 mm"))) << said.toStdString();
            }
        }
    }
    info.stModelInfo.requiredCutDepth = 0.0f;
}

} // namespace
