#pragma once

#include "machine/protocol/CNCStatus.h"
#include "ui/gcodepreview/StockMaterialInfo.h"

#include <QPointF>
#include <QString>
#include <QVector>

#include <utility>

// Where a job's work origin lies on the machine: the base points an origin
// is measured from, the position typed offsets stand for, the offsets the
// machine's present origin has, and whether two origins agree. Machine
// millimetres, from one status copy taken by the caller.
namespace work_origin {

// Anchor indices of the origin's base.
constexpr int Anchor1 = 1;
constexpr int Anchor2 = 2;
constexpr int CurrentPos = 3;
constexpr int FourAxisOrigin = 4;

struct BaseChoice
{
    QString text;
    int anchorIndex;
};

// The bases the origin combo offers: the four-axis origin alone, or
// Anchor1, Anchor2 (not on the models without a second fence) and the
// spindle's position.
QVector<BaseChoice> baseChoices(bool is4Axis, const QString& modelName);

// Any index other than 2, 3 and 4 counts as anchor 1.
QPointF basePoint(int anchorIndex, const CNCStatus& status);
// Machine position minus work position.
QPointF currentOrigin(const CNCStatus& status);
// The machine position the typed offsets stand for; no Y offset in a
// four-axis job.
QPointF previewOrigin(int anchorIndex, double offsetX, double offsetY, bool is4Axis,
                      const CNCStatus& status);
// The machine's present origin as offsets from the base; the four-axis
// origin carries no Y offset in a four-axis job.
std::pair<double, double> currentOffsets(int anchorIndex, bool is4Axis, const CNCStatus& status);
// Both coordinates equal once rounded to whole thousandths of a millimetre.
bool originsMatch(const QPointF& a, const QPointF& b);
// Anchor 1, or anchor 2 for index 2: where the stock's corner sits.
QPointF selectedAnchor(int anchorIndex, const CNCStatus& status);
// Where the CAM origin lies in the stock, from its minimum corner, by the
// stock's origin corner (1 front right, 2 centre, 3 back left, 4 back
// right; anything else the corner itself).
std::pair<double, double> stockOriginOffsetFromCorner(const StockMaterialInfo& stock);

} // namespace work_origin
