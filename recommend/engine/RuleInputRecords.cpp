// Cutters and the job as the engine's JSON records: tool records with
// category, duty and display name, and one input record per toolpath.
#include "recommend/engine/ToolRecommender.h"

#include "model/Tool.h"
#include "model/ToolType.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// A stable key for rules and code to compare, paired with the text shown to users. Both pointers
// refer to string literals, so copies of the struct stay valid without owning anything.
struct Category
{
    const char* key;
    const char* display;
};

// The keys are a contract: formatToolDisplayName() branches on "engraving" and "ball_nose", so
// renaming one here silently changes the display names. Types without a case of their own become
// "unknown" instead of failing.
Category categoryOf(int type)
{
    switch (toolTypeOf(type)) {
    case ToolType::BallNose:
        return {"ball_nose", "球刀"};
    case ToolType::FlatEnd:
        return {"flat_end", "平底刀"};
    case ToolType::VBit:
        return {"chamfer", "倒角刀"};
    case ToolType::Engraving:
        return {"engraving", "雕刻刀"};
    case ToolType::Drill:
        return {"drill", "钻头"};
    case ToolType::Thread:
        return {"thread", "螺纹刀"};
    case ToolType::TaperedBallNose:
        return {"ball_nose_engraving", "球头雕刻刀"};
    default:
        return {"unknown", "未知刀具"};
    }
}

// Uses the same "metal" and "non_metal" keys that normalizeMaterialCategory() returns for the
// workpiece, so a rule can compare the two directly. Keep both spellings in step.
Category dutyOf(int mode)
{
    switch (mode) {
    case 1:
        return {"metal", "金属"};
    case 0:
        return {"non_metal", "非金属"};
    default:
        return {"unknown", "未知材质"};
    }
}

// Turns zero and negative sizes into null, so an unset dimension reaches the rules as a present
// null and not as a real measurement of 0.
QJsonValue positiveOrNull(double x)
{
    return x > 0 ? QJsonValue(x) : QJsonValue(QJsonValue::Null);
}

double numberOrZero(const QJsonValue& v)
{
    return v.isDouble() ? v.toDouble() : 0.0;
}

} // namespace

// Rounds to three decimals and strips what carries no information: 6 gives "6.000" and then "6",
// 3.10 gives "3.1", and 0.0004 gives "0".
QString ToolRecommender::formatNumber(double x)
{
    // QString::number formats in the C locale whatever the process locale.
    QString text = QString::number(x, 'f', 3);
    // Because there are always three decimals, the loop stops at the point at the latest. 100 goes
    // from "100.000" to "100." and then "100", and keeps its own zeros.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A small negative value such as -0.0004 can round to "-0.000", which the steps above reduce
    // to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString ToolRecommender::formatMm(double x)
{
    return x > 0 ? formatNumber(x) + QStringLiteral("mm") : QString();
}

// Makes one record per tool, in the order of the list. That order matters later, since ranking
// keeps it for equal scores and the reject reasons are collected in it.
QJsonArray ToolRecommender::buildToolLibrary(const QList<Tool>& tools) const
{
    QJsonArray library;
    for (const Tool& tool : tools) {
        const Category category = categoryOf(tool.getToolType());
        const Category duty = dutyOf(tool.getMetalDuty());
        const double diameter = tool.getDiameter();
        const double tip = tool.getTipDiameter();
        const bool engraving = isToolType(tool.getToolType(), ToolType::Engraving);
        // Chooses the diameter that really cuts. An engraving cutter takes its tip even when that
        // is 0: diameter 6 with tip 0.2 gives 0.2. Other types take the diameter and fall back on
        // the tip only when the diameter is not set: diameter 0 with tip 3 gives 3.
        double cutting = diameter;
        if (engraving)
            cutting = tip;
        else if (diameter <= 0 && tip > 0)
            cutting = tip;

        QJsonObject record;
        record.insert(QStringLiteral("id"), tool.getId());
        record.insert(QStringLiteral("rawName"), tool.getToolName());
        record.insert(QStringLiteral("categoryName"), QString::fromUtf8(category.key));
        record.insert(QStringLiteral("categoryDisplayName"), QString::fromUtf8(category.display));
        record.insert(QStringLiteral("materialDuty"), QString::fromUtf8(duty.key));
        record.insert(QStringLiteral("materialDutyName"), QString::fromUtf8(duty.display));
        record.insert(QStringLiteral("cutterCategoryId"), QString::number(tool.getToolType()));
        // The raw diameter stays a number even at 0, while "maxDiameter" below holds the same
        // value with null for unset. Rules that test for presence and rules that compare numbers
        // see different things in the two.
        record.insert(QStringLiteral("cutterDiameter"), diameter);
        record.insert(QStringLiteral("cutterDiameterValue"), tool.getHandleDiameter());
        record.insert(QStringLiteral("maxDiameter"), positiveOrNull(diameter));
        record.insert(QStringLiteral("tipDiameter"), positiveOrNull(tip));
        record.insert(QStringLiteral("cuttingDiameter"), cutting);
        record.insert(QStringLiteral("stickoutLength"), positiveOrNull(tool.getStickoutLength()));
        record.insert(QStringLiteral("shoulderLength"), positiveOrNull(tool.getShoulderLength()));
        record.insert(QStringLiteral("fluteLength"), positiveOrNull(tool.getFluteLength()));
        record.insert(QStringLiteral("cornerRadius"), positiveOrNull(tool.getCornerRadius()));
        record.insert(QStringLiteral("angle"), positiveOrNull(tool.getAngle()));
        record.insert(QStringLiteral("halfAngle"), positiveOrNull(tool.getHalfAngle()));
        // The name is built from the record itself, so this call must come after the inserts
        // above; a field added later would be missing from the text. "name" is also what
        // recommendForInput() copies into toolName.
        const QString name = formatToolDisplayName(record);
        record.insert(QStringLiteral("displayName"), name);
        record.insert(QStringLiteral("name"), name);
        library.append(record);
    }
    return library;
}

// Joins duty, category and the known sizes with " / ". A metal flat end mill with 6 mm shank, 6 mm
// cutting diameter and 20 mm flute gives "金属 / 平底刀 / 柄径6mm / 刃径6mm / 刃长20mm".
QString ToolRecommender::formatToolDisplayName(const QJsonObject& record) const
{
    QStringList parts;
    parts << record.value(QStringLiteral("materialDutyName")).toString()
          << record.value(QStringLiteral("categoryDisplayName")).toString();
    // Adds a part only for a positive number. Null, missing and zero sizes drop out together with
    // their label, so the name holds no empty parts.
    auto labelled = [&](const QString& label, const QString& key) {
        const double value = numberOrZero(record.value(key));
        if (value > 0)
            parts << label + formatMm(value);
    };
    labelled(QStringLiteral("柄径"), QStringLiteral("cutterDiameterValue"));
    const QString category = record.value(QStringLiteral("categoryName")).toString();
    if (category == QLatin1String("engraving")) {
        labelled(QStringLiteral("刀尖"), QStringLiteral("tipDiameter"));
        double angle = numberOrZero(record.value(QStringLiteral("angle")));
        const double half = numberOrZero(record.value(QStringLiteral("halfAngle")));
        // The full angle wins; the half angle is used only when the full one is not set. A half
        // angle of 15 then gives 30 and the part "角度30°".
        if (angle <= 0 && half > 0)
            angle = 2 * half;
        if (angle > 0)
            parts << QStringLiteral("角度%1°").arg(formatNumber(angle));
    } else if (category == QLatin1String("ball_nose")) {
        labelled(QStringLiteral("刃径"), QStringLiteral("cuttingDiameter"));
        // Only the plain "ball_nose" key shows the corner radius. "ball_nose_engraving" does not
        // equal it and takes the branch below, with the cutting diameter alone.
        labelled(QStringLiteral("R"), QStringLiteral("cornerRadius"));
    } else {
        labelled(QStringLiteral("刃径"), QStringLiteral("cuttingDiameter"));
    }
    labelled(QStringLiteral("刃长"), QStringLiteral("fluteLength"));
    return parts.join(QStringLiteral(" / "));
}

// Reduces free material text to "metal", "non_metal" or an empty string when nothing matches.
// "Aluminum 6061" becomes "aluminum_6061", equals none of the whole words, contains "aluminum" and
// so gives "metal".
QString ToolRecommender::normalizeMaterialCategory(const QJsonObject& material) const
{
    if (material.isEmpty())
        return {};
    QString text;
    // The first field with text decides alone. If "category" holds an unrecognised word, "type"
    // and "name" are not tried after it.
    for (const char* key : {"category", "type", "materialCategory", "name"}) {
        text = material.value(QLatin1String(key)).toString();
        if (!text.isEmpty())
            break;
    }
    text = text.trimmed().toLower();
    // Brings spellings together before the lookup, so "Non-Metal" and "non metal" both become
    // "non_metal". The word lists below must therefore be lower case with underscores.
    text.replace(QLatin1Char('-'), QLatin1Char('_'));
    text.replace(QLatin1Char(' '), QLatin1Char('_'));

    static const QStringList metalWords{QStringLiteral("metal"), QStringLiteral("metallic"),
                                        QStringLiteral("金属")};
    static const QStringList nonMetalWords{QStringLiteral("non_metal"), QStringLiteral("nonmetal"),
                                           QStringLiteral("non_metallic"),
                                           QStringLiteral("非金属")};
    static const QStringList metalParts{QStringLiteral("aluminum"), QStringLiteral("aluminium"),
                                        QStringLiteral("steel"),    QStringLiteral("copper"),
                                        QStringLiteral("brass"),    QStringLiteral("bronze"),
                                        QStringLiteral("iron"),     QStringLiteral("titanium"),
                                        QStringLiteral("6061"),     QStringLiteral("7075")};
    static const QStringList nonMetalParts{QStringLiteral("wood"),    QStringLiteral("acrylic"),
                                           QStringLiteral("plastic"), QStringLiteral("resin"),
                                           QStringLiteral("wax"),     QStringLiteral("foam"),
                                           QStringLiteral("pcb"),     QStringLiteral("mdf")};
    // The general words are compared whole, not searched for: "non_metal" contains "metal" and
    // "非金属" contains "金属", so a substring test would turn non-metals into metals.
    if (metalWords.contains(text))
        return QStringLiteral("metal");
    if (nonMetalWords.contains(text))
        return QStringLiteral("non_metal");
    // Metals are searched first, so a text naming both kinds, such as "copper_pcb", counts as
    // metal. Swapping the two loops would change that result.
    for (const QString& word : metalParts)
        if (text.contains(word))
            return QStringLiteral("metal");
    for (const QString& word : nonMetalParts)
        if (text.contains(word))
            return QStringLiteral("non_metal");
    return {};
}

// Returns a copy with the longest and shortest side added: 100, 60 and 20 give maxSide 100 and
// minSide 20. A side that is missing or not a number is left out instead of counting as 0, and
// without any side neither key is written.
QJsonObject ToolRecommender::enrichDimensions(const QJsonObject& box) const
{
    QJsonObject out = box;
    QList<double> sides;
    for (const char* key : {"length", "width", "height"}) {
        const QJsonValue v = box.value(QLatin1String(key));
        if (v.isDouble())
            sides << v.toDouble();
    }
    if (!sides.isEmpty()) {
        out.insert(QStringLiteral("maxSide"), *std::max_element(sides.begin(), sides.end()));
        out.insert(QStringLiteral("minSide"), *std::min_element(sides.begin(), sides.end()));
    }
    return out;
}

// Adds plan extents and feature widths on top of the side values from enrichDimensions(). It reads
// from the untouched model and writes to the copy, so derived values do not feed into later steps.
QJsonObject ToolRecommender::enrichModelDimensions(const QJsonObject& model) const
{
    QJsonObject out = enrichDimensions(model);
    // The bounding box is preferred by presence, not by value. A "boundingBoxX" that is null reads
    // as 0 and does not fall back on "length".
    const double x = numberOrZero(model.contains(QStringLiteral("boundingBoxX"))
                                      ? model.value(QStringLiteral("boundingBoxX"))
                                      : model.value(QStringLiteral("length")));
    const double y = numberOrZero(model.contains(QStringLiteral("boundingBoxY"))
                                      ? model.value(QStringLiteral("boundingBoxY"))
                                      : model.value(QStringLiteral("width")));
    QList<double> extents;
    // Extents that are not positive are dropped, so minXY cannot become 0 through a missing side.
    // With x 80 and no y, both maxXY and minXY are 80.
    if (x > 0)
        extents << x;
    if (y > 0)
        extents << y;
    if (!extents.isEmpty()) {
        out.insert(QStringLiteral("maxXY"), *std::max_element(extents.begin(), extents.end()));
        out.insert(QStringLiteral("minXY"), *std::min_element(extents.begin(), extents.end()));
    }

    QList<double> widths;
    const QJsonValue spacing = model.value(QStringLiteral("minLineSpacing"));
    if (spacing.isDouble())
        widths << spacing.toDouble();
    const QJsonValue corner = model.value(QStringLiteral("minCornerRadius"));
    if (corner.isDouble()) {
        // The corner radius is turned into a diameter so that it compares with line spacing and
        // cutter diameters. Spacing 3 and radius 1 give widths 3 and 2, hence a minFeatureWidth of
        // 2.
        const double diameter = 2 * corner.toDouble();
        widths << diameter;
        // These three are defaults only: a key already in the model, even with a null value, is
        // kept. minFeatureWidth below, in contrast, replaces a value the model carried.
        for (const char* key :
             {"minCornerDiameter", "roughingMaxToolDiameter", "finishingMaxBallDiameter"})
            if (!model.contains(QLatin1String(key)))
                out.insert(QLatin1String(key), diameter);
    }
    if (!widths.isEmpty())
        out.insert(QStringLiteral("minFeatureWidth"),
                   *std::min_element(widths.begin(), widths.end()));
    return out;
}

// Builds the input object that recommendForInput() can take for one toolpath: the job without its
// toolpath list, with material, blank and model normalised and a strategy made from the toolpath.
// It works on a copy, so one job can serve many toolpaths.
QJsonObject ToolRecommender::buildToolpathInput(const QJsonObject& job,
                                                const QJsonObject& toolpath) const
{
    QJsonObject input = job;
    input.remove(QStringLiteral("toolpaths"));

    if (input.contains(QStringLiteral("material"))) {
        QJsonObject material = input.value(QStringLiteral("material")).toObject();
        const QString category = normalizeMaterialCategory(material);
        // An unrecognised material keeps its own category text, and a job without "material" does
        // not gain one.
        if (!category.isEmpty()) {
            material.insert(QStringLiteral("category"), category);
            input.insert(QStringLiteral("material"), material);
        }
    }
    input.insert(QStringLiteral("blank"),
                 enrichDimensions(input.value(QStringLiteral("blank")).toObject()));
    const QJsonObject model = input.value(QStringLiteral("model")).toObject();
    // Any one of these keys marks a model with measured geometry and brings in the plan and
    // feature values. Otherwise only the longest and shortest side are added.
    const bool selection = model.contains(QStringLiteral("boundingBoxX")) ||
                           model.contains(QStringLiteral("minLineSpacing")) ||
                           model.contains(QStringLiteral("minCornerRadius"));
    input.insert(QStringLiteral("model"),
                 selection ? enrichModelDimensions(model) : enrichDimensions(model));

    // The depth comes from the first source present: machiningEndDepth, then requiredCutDepth,
    // then the model height. The end depth may be given as a negative Z, so -12 counts as a depth
    // of 12.
    double required = numberOrZero(model.value(QStringLiteral("height")));
    if (toolpath.contains(QStringLiteral("machiningEndDepth")))
        required = std::fabs(numberOrZero(toolpath.value(QStringLiteral("machiningEndDepth"))));
    else if (toolpath.contains(QStringLiteral("requiredCutDepth")))
        required = numberOrZero(toolpath.value(QStringLiteral("requiredCutDepth")));
    const double reserve = numberOrZero(toolpath.value(QStringLiteral("zReserveThickness")));

    QJsonObject strategy;
    strategy.insert(QStringLiteral("requiredCutDepth"), required);
    strategy.insert(QStringLiteral("zReserveThickness"), reserve);
    // The reserve is material left standing, so it shortens the cut: 12 with a reserve of 0.5
    // gives 11.5. A reserve larger than the depth gives 0, not a negative depth.
    strategy.insert(QStringLiteral("effectiveCutDepth"), std::max(0.0, required - reserve));
    for (auto it = toolpath.begin(); it != toolpath.end(); ++it) {
        const QString& key = it.key();
        // The depth keys are skipped because their worked-out values are already in strategy;
        // copying the raw ones would overwrite them or bring back the signed end depth. toolRoles
        // is held back from the rules as well.
        if (key == QLatin1String("toolRoles") || key == QLatin1String("requiredCutDepth") ||
            key == QLatin1String("zReserveThickness") || key == QLatin1String("machiningEndDepth"))
            continue;
        strategy.insert(key, it.value());
    }
    // Replaces any "strategy" the job itself carried as a whole; the two are not merged.
    input.insert(QStringLiteral("strategy"), strategy);
    return input;
}
