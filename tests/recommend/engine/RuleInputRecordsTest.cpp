// Cutters and jobs as the engine's records: categories, duties, cutting
// diameters, display names, material categories, extents and depths.
#include "model/Tool.h"
#include "recommend/engine/ToolRecommender.h"

#include <gtest/gtest.h>

namespace {

// The last three sizes default to 0, which the records treat as not given. Stickout and shoulder
// length are set to 0 explicitly, so every tool starts from known values.
Tool makeTool(int type, int duty, double diameter, double tip, double shank, double flute,
              double corner = 0, double angle = 0, double halfAngle = 0)
{
    Tool t;
    t.setToolName("raw");
    t.setToolType(type);
    t.setMetalDuty(duty);
    t.setDiameter(diameter);
    t.setTipDiameter(tip);
    t.setHandleDiameter(shank);
    t.setFluteLength(flute);
    t.setCornerRadius(corner);
    t.setAngle(angle);
    t.setHalfAngle(halfAngle);
    t.setStickoutLength(0);
    t.setShoulderLength(0);
    return t;
}

// Goes through buildToolLibrary with a single tool, so the cases test the same records that a
// whole library would get.
QJsonObject record(const Tool& t)
{
    ToolRecommender engine;
    return engine.buildToolLibrary({t}).first().toObject();
}

TEST(RuleInputRecords, ToolRecords)
{
    // Type 4 and duty 2 have no name, so both fall back to "unknown", but the raw type number is
    // kept as text in cutterCategoryId. Types 9 and -1 do the same below.
    const QJsonObject unknownType = record(makeTool(4, 2, 6, 0, 6, 20));
    EXPECT_EQ(unknownType.value("categoryName").toString(), "unknown");
    EXPECT_EQ(unknownType.value("categoryDisplayName").toString(), QString::fromUtf8("未知刀具"));
    EXPECT_EQ(unknownType.value("materialDuty").toString(), "unknown");
    EXPECT_EQ(unknownType.value("materialDutyName").toString(), QString::fromUtf8("未知材质"));
    EXPECT_EQ(unknownType.value("cutterCategoryId").toString(), "4");
    EXPECT_EQ(record(makeTool(9, 1, 6, 0, 6, 20)).value("categoryName").toString(), "unknown");
    EXPECT_EQ(record(makeTool(-1, 1, 6, 0, 6, 20)).value("categoryName").toString(), "unknown");

    // An engraving cutter cuts with its tip: the diameter of 3.175 is not used in its place when
    // the tip is 0. The default of -1 tells that 0 from a missing member, while tipDiameter itself
    // becomes null.
    const QJsonObject engraving = record(makeTool(3, 0, 3.175, 0, 3.175, 5));
    EXPECT_EQ(engraving.value("cuttingDiameter").toDouble(-1), 0.0);
    EXPECT_TRUE(engraving.value("tipDiameter").isNull());

    // With no diameter, the cutting diameter of a flat cutter falls back to the tip, 0.5, while
    // cutterDiameterValue takes the shank's 4. Zero sizes turn into null in maxDiameter and
    // stickoutLength, but cutterDiameter keeps its 0.
    const QJsonObject flat = record(makeTool(1, 1, 0, 0.5, 4, 10));
    EXPECT_EQ(flat.value("cuttingDiameter").toDouble(), 0.5);
    EXPECT_TRUE(flat.value("maxDiameter").isNull());
    EXPECT_EQ(flat.value("cutterDiameter").toDouble(-1), 0.0);
    EXPECT_EQ(flat.value("cutterDiameterValue").toDouble(), 4.0);
    EXPECT_TRUE(flat.value("stickoutLength").isNull());

    // A corner radius of 0 is not derived from the diameter: it stays null and the name has no R
    // part. With 2 given, "R2mm" appears before the flute length.
    const QJsonObject ball = record(makeTool(0, 1, 4, 0, 4, 12, 0));
    EXPECT_TRUE(ball.value("cornerRadius").isNull());
    EXPECT_EQ(ball.value("name").toString(),
              QString::fromUtf8("金属 / 球刀 / 柄径4mm / 刃径4mm / 刃长12mm"));
    EXPECT_EQ(record(makeTool(0, 1, 4, 0, 4, 12, 2)).value("name").toString(),
              QString::fromUtf8("金属 / 球刀 / 柄径4mm / 刃径4mm / R2mm / 刃长12mm"));
}

TEST(RuleInputRecords, DisplayNamesByteExact)
{
    const QJsonObject flat = record(makeTool(1, 1, 6, 0, 6, 20));
    EXPECT_EQ(flat.value("displayName").toString().toUtf8(),
              QByteArray("金属 / 平底刀 / 柄径6mm / 刃径6mm / 刃长20mm"));
    // The angle is 0 and the half angle 15, so the name shows the doubled half angle, 30°. Tip and
    // angle stand where other cutters show their cutting diameter.
    const QJsonObject engraving = record(makeTool(3, 0, 0, 0.2, 3.175, 5, 0, 0, 15));
    EXPECT_EQ(engraving.value("name").toString().toUtf8(),
              QByteArray("非金属 / 雕刻刀 / 柄径3.175mm / 刀尖0.2mm / 角度30° / 刃长5mm"));
    EXPECT_EQ(engraving.value("rawName").toString(), "raw");
}

TEST(RuleInputRecords, NumberTexts)
{
    struct Case
    {
        double x;
        const char* number;
        const char* mm;
    };
    // At most three decimals, rounded, with trailing zeros dropped: 12.3456 gives 12.346 and
    // 2.0004 gives 2, but 100 keeps its zeros. Large numbers get no exponent. formatMm gives an
    // empty text for 0 and below, while formatNumber still writes them.
    const Case cases[] = {
        {3.175, "3.175", "3.175mm"},
        {6, "6", "6mm"},
        {0.25, "0.25", "0.25mm"},
        {12.3456, "12.346", "12.346mm"},
        {0, "0", ""},
        {100, "100", "100mm"},
        {0.1, "0.1", "0.1mm"},
        {2.0004, "2", "2mm"},
        {-1, "-1", ""},
        {1234567.5, "1234567.5", "1234567.5mm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolRecommender::formatNumber(c.x), QString(c.number)) << c.x;
        EXPECT_EQ(ToolRecommender::formatMm(c.x), QString(c.mm)) << c.x;
    }
}

TEST(RuleInputRecords, MaterialCategories)
{
    struct Case
    {
        QJsonObject material;
        const char* category;
    };
    // The category decides before the name: plastic wins over steel. "Non-Metal" and its Chinese
    // form contain the word for metal, so the non-metal forms must be recognised first. Among
    // material words in a name metal wins, which makes "Brass-free acrylic" a metal. A category
    // that is not text is skipped, and the type is used; case and outer spaces do not matter.
    const Case cases[] = {
        {{}, ""},
        {{{"category", "Non-Metal"}}, "non_metal"},
        {{{"name", "Steel 45#"}}, "metal"},
        {{{"category", "plastic"}, {"name", "steel"}}, "non_metal"},
        {{{"name", "Aluminum 6061"}}, "metal"},
        {{{"name", "MDF board"}}, "non_metal"},
        {{{"name", "Brass-free acrylic"}}, "metal"},
        {{{"name", "Carbon fiber"}}, ""},
        {{{"category", 3}, {"type", " METALLIC "}}, "metal"},
        {{{"materialCategory", QString::fromUtf8("非金属")}}, "non_metal"},
        {{{"name", "Acrylic"}}, "non_metal"},
    };
    ToolRecommender engine;
    for (const Case& c : cases)
        EXPECT_EQ(engine.normalizeMaterialCategory(c.material), QString(c.category))
            << QJsonDocument(c.material).toJson().constData();
}

TEST(RuleInputRecords, ModelExtents)
{
    ToolRecommender engine;
    const QJsonObject job{{"model", QJsonObject{{"length", 40}, {"width", 20}, {"height", 10}}}};
    const QJsonObject model = engine.buildToolpathInput(job, {}).value("model").toObject();
    EXPECT_EQ(model.value("maxSide").toDouble(), 40.0);
    EXPECT_EQ(model.value("minSide").toDouble(), 10.0);
    // Length and width give the side limits only; the XY limits need the bounding box members.
    EXPECT_FALSE(model.contains("maxXY"));

    // A box side of 0 counts as not measured, so the smaller XY extent is 12, not 0, and the
    // length of 50 plays no part.
    const QJsonObject box =
        engine.enrichModelDimensions({{"boundingBoxX", 0}, {"boundingBoxY", 12}, {"length", 50}});
    EXPECT_EQ(box.value("maxXY").toDouble(), 12.0);
    EXPECT_EQ(box.value("minXY").toDouble(), 12.0);

    // The radius doubles to a diameter of 3, which fills all three limits. The feature width is
    // the smaller of spacing and corner diameter: min(2, 3) = 2.
    const QJsonObject corners =
        engine.enrichModelDimensions({{"minCornerRadius", 1.5}, {"minLineSpacing", 2}});
    for (const char* key :
         {"minCornerDiameter", "roughingMaxToolDiameter", "finishingMaxBallDiameter"})
        EXPECT_EQ(corners.value(QLatin1String(key)).toDouble(), 3.0) << key;
    EXPECT_EQ(corners.value("minFeatureWidth").toDouble(), 2.0);
    EXPECT_FALSE(corners.contains("maxXY"));

    // A caller's own limit stays; the corner still narrows the feature.
    const QJsonObject kept =
        engine.enrichModelDimensions({{"minCornerRadius", 0.5}, {"roughingMaxToolDiameter", 6}});
    EXPECT_EQ(kept.value("roughingMaxToolDiameter").toDouble(), 6.0);
    EXPECT_EQ(kept.value("minFeatureWidth").toDouble(), 1.0);

    // toObject also gives an empty object for a missing member, so these checks only establish
    // that no extents were made up from nothing.
    const QJsonObject empty = engine.buildToolpathInput({}, {});
    EXPECT_EQ(empty.value("blank").toObject(), QJsonObject());
    EXPECT_EQ(empty.value("model").toObject(), QJsonObject());
}

TEST(RuleInputRecords, DepthsAndStrategy)
{
    struct Case
    {
        QJsonObject toolpath;
        double required;
        double effective;
    };
    // The end depth counts by its size: -8 gives 8, less the reserve of 0.4 is 7.6, and a reserve
    // of 9 stops at 0. A requiredCutDepth of -3 keeps its sign, and its effective depth is 0. With
    // 3 and 5 given, the deeper one results. Without any depth the model's height of 10 is used; a
    // given effective depth stays as it is.
    const Case cases[] = {
        {{{"machiningEndDepth", -8}, {"zReserveThickness", 0.4}}, 8, 7.6},
        {{{"machiningEndDepth", -8}, {"zReserveThickness", 9}}, 8, 0},
        {{{"requiredCutDepth", -3}}, -3, 0},
        {{{"requiredCutDepth", 3}, {"machiningEndDepth", 5}}, 5, 5},
        {{}, 10, 10},
        {{{"effectiveCutDepth", 1}}, 10, 1},
    };
    ToolRecommender engine;
    const QJsonObject job{{"model", QJsonObject{{"height", 10}}},
                          {"material", QJsonObject{{"name", "Aluminium"}}},
                          {"extra", "kept"},
                          {"toolpaths", QJsonArray{1}}};
    for (const Case& c : cases) {
        // The operation and roles are added to a copy, as the case itself is const.
        QJsonObject tp = c.toolpath;
        tp.insert("operation", "2d_pocket");
        tp.insert("toolRoles", QJsonArray{});
        const QJsonObject input = engine.buildToolpathInput(job, tp);
        const QJsonObject strategy = input.value("strategy").toObject();
        EXPECT_DOUBLE_EQ(strategy.value("requiredCutDepth").toDouble(), c.required);
        EXPECT_DOUBLE_EQ(strategy.value("effectiveCutDepth").toDouble(), c.effective);
        EXPECT_EQ(strategy.value("operation").toString(), "2d_pocket");
        for (const char* key : {"toolRoles", "machiningEndDepth"})
            EXPECT_FALSE(strategy.contains(QLatin1String(key)));
        EXPECT_FALSE(input.contains("toolpaths"));
        EXPECT_EQ(input.value("extra").toString(), "kept");
        // The job names only "Aluminium"; the category is filled in while the input is built.
        EXPECT_EQ(input.value("material").toObject().value("category").toString(), "metal");
    }
}

} // namespace
