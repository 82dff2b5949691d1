#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// The auto-levelling grid: points per axis over a 100 mm square and the
// probe height in millimetres.
struct LevelingGrid
{
    int xPoints = 3;
    int yPoints = 3;
    double height = 5.0;
};

// Results of a probe cycle and of a levelling run. No command fills them
// yet; they travel in the probing signals.
struct ProbeResult
{
    double x = 0;
    double y = 0;
    double z = 0;
    double a = 0;
    bool success = false;
    QString message;
};

struct LevelingResult
{
    QList<QList<double>> heights;
    double minHeight = 0;
    double maxHeight = 0;
    bool success = false;
    QString message;
};

enum class ProbeType : int {
    ZProbe = 0,
    XYZProbe = 1,
    Corner3D = 2,
    Center3D = 3,
    ToolProbe = 4,
};

// The controller's reference positions, M496.1 to M496.4 and the XY origin.
enum class ReferencePosition : int {
    Reference1 = 0,
    Reference2 = 1,
    Reference3 = 2,
    Reference4 = 3,
    OriginXY = 4,
};

struct ProbePoint
{
    double x = 0;
    double y = 0;
};

Q_DECLARE_METATYPE(ProbeType)
Q_DECLARE_METATYPE(ProbeResult)
Q_DECLARE_METATYPE(LevelingResult)
Q_DECLARE_METATYPE(ReferencePosition)
