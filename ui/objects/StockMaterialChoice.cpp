/*
 * Looks up records in the cached lists by linear search and hands them back as copies, so a result
 * outlives a reload of its list. The three material levels are chained by ids: a category's id
 * selects materials, a material's id selects size entries. isBlock() supplies the shape rule that
 * both the size filter and the stock comparison use.
 */
#include "ui/objects/StockMaterialChoice.h"

#include <QStringList>

#include <cmath>

namespace StockMaterialChoice {

const QString kOtherSpecId = QStringLiteral("other_id");

MaterialSpec otherSpec()
{
    MaterialSpec spec;
    spec.materialSpecId = kOtherSpecId;
    spec.materialName = QStringLiteral("other");
    return spec;
}

bool specFitsStock(const MaterialSpec& spec, const StockInfo& stock)
{
    // One positive size is enough to count as sized; zero and negative values do not.
    const bool sized =
        spec.length > 0.0 || spec.width > 0.0 || spec.height > 0.0 || spec.diameter > 0.0;
    if (spec.materialSpecId == kOtherSpecId || !sized)
        return true;
    const auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-6; };
    // Any stock shape but RoundBar compares as a block, and the length must match for both shapes,
    // within 1e-6.
    if (isBlock(spec) != (stock.StockShape != RoundBar) || !same(spec.length, stock.length))
        return false;
    return isBlock(spec) ? same(spec.width, stock.width) && same(spec.height, stock.height)
                         : same(spec.diameter, stock.diameter);
}

bool isBlock(const MaterialSpec& spec)
{
    // Case-sensitive, so any other text, an empty one included, means a round bar.
    return spec.materialShape == QLatin1String("R");
}

bool offersRoundBars(SchemeType scheme)
{
    return scheme == SchemeType::Relief4D || scheme == SchemeType::Custom4D;
}

std::optional<MaterialInfo> categoryById(const QList<MaterialInfo>& list, const QString& id)
{
    for (const MaterialInfo& category : list)
        if (category.id == id)
            return category;
    return std::nullopt;
}

std::optional<MaterialObj> materialById(const QList<MaterialObj>& list, const QString& id)
{
    for (const MaterialObj& material : list)
        if (material.materialId == id)
            return material;
    return std::nullopt;
}

std::optional<MaterialSpec> specById(const QList<MaterialSpec>& list, const QString& id)
{
    for (const MaterialSpec& spec : list)
        if (spec.materialSpecId == id)
            return spec;
    return std::nullopt;
}

QList<MaterialObj> materialsOf(const QList<MaterialObj>& list, const QString& categoryId)
{
    QList<MaterialObj> found;
    for (const MaterialObj& material : list)
        if (material.materialInfoId == categoryId)
            found.append(material);
    return found;
}

QList<MaterialSpec> specsOf(const QList<MaterialSpec>& list, const QString& materialId,
                            SchemeType scheme)
{
    QList<MaterialSpec> found;
    for (const MaterialSpec& spec : list)
        if (spec.materialObjId == materialId && (offersRoundBars(scheme) || isBlock(spec)))
            found.append(spec);
    return found;
}

const QStringList& machineCodes()
{
    // The order must agree with kOrvikEntry, which is the index of OV1.
    static const QStringList codes = {QStringLiteral("QB1"), QStringLiteral("LK1"),
                                      QStringLiteral("OV1")};
    return codes;
}

std::optional<cam_MachineInfo> machineForEntry(const QList<cam_MachineInfo>& list, int entry)
{
    if (entry < 0)
        return std::nullopt;
    // Entry 2 finds OV1 wherever it stands in the list; without it, a list of two records gives
    // none and a longer one its third.
    if (entry < machineCodes().size())
        for (const cam_MachineInfo& machine : list)
            if (machine.g_ID == machineCodes()[entry])
                return machine;
    if (entry < list.size())
        return list[entry];
    return std::nullopt;
}

} // namespace StockMaterialChoice
