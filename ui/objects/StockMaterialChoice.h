#pragma once
// The lookups of the stock panel's three material levels and its machine box
// in the cached database lists. Every entry finds its record by its id (a
// machine entry by its model code), never by its position in a box, so a
// reload of the lists that reorders or shortens them cannot make a choice
// copy another record or read past the end.

#include "library/MaterialInfo.h"
#include "library/MaterialObj.h"
#include "library/MaterialSpec.h"
#include "library/cam_MachineInfo.h"
#include "project/SchemeType.h"
#include "project/StockInfo.h"

#include <QList>
#include <QString>

#include <optional>

namespace StockMaterialChoice {

// The data of the size entry that stands for "no size entry".
extern const QString kOtherSpecId;

// The size entry of a stock whose sizes the user types.
MaterialSpec otherSpec();

// Whether a size entry is a rectangular block ("R"), else a round bar.
bool isBlock(const MaterialSpec& spec);

// Whether a size entry still describes the stock: its shape, and its
// length with the width and height of a block or the diameter of a bar.
// The "other" entry and an entry without sizes always do.
bool specFitsStock(const MaterialSpec& spec, const StockInfo& stock);

// The four-axis schemes offer round bars too; the others blocks only.
bool offersRoundBars(SchemeType scheme);

std::optional<MaterialInfo> categoryById(const QList<MaterialInfo>& list, const QString& id);
std::optional<MaterialObj> materialById(const QList<MaterialObj>& list, const QString& id);
std::optional<MaterialSpec> specById(const QList<MaterialSpec>& list, const QString& id);

// The materials of a category, in list order.
QList<MaterialObj> materialsOf(const QList<MaterialObj>& list, const QString& categoryId);
// The size entries a scheme offers for a material, in list order.
QList<MaterialSpec> specsOf(const QList<MaterialSpec>& list, const QString& materialId,
                            SchemeType scheme);

// The model codes of the machine box's entries, in the box's order.
const QStringList& machineCodes();
// The box entry of the ORVIK machine.
constexpr int kOrvikEntry = 2;

// The record behind a machine box entry: the first one with the entry's
// model code; without one, the record at the entry's position if the list
// is that long; else none.
std::optional<cam_MachineInfo> machineForEntry(const QList<cam_MachineInfo>& list, int entry);

} // namespace StockMaterialChoice
