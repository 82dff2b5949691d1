#pragma once
// The control panel's read-outs of the machine's status: the eight status
// tiles (X, Y, Z and A position, feed, spindle, laser, tool and its length
// offset), each with the work value above the machine value, and the
// storage gauge of the machine's card. The panel places the widgets in its
// tree and hands each status record here; the tiles' clicks stay the
// panel's (it filters their events).

#include "machine/control/SafetyLimitsFile.h"
#include "machine/protocol/CNCStatus.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QLabel;
class QObject;
class QProgressBar;
class QWidget;

class PanelStatusReadOuts
{
public:
    // `groupBox_control` with its title and the tiles in two rows; each
    // tile takes hover events and has `eventFilter` installed.
    QWidget* buildTiles(QWidget* parent, QObject* eventFilter);
    // `label_sdused` and `progressBar`, both hidden until a total is known.
    QLabel* buildStorageText(QWidget* parent);
    QProgressBar* buildStorageGauge(QWidget* parent);

    // Positions with three decimals, the rest as the machine reports them.
    // A machine position outside the machine's travel (or beyond the
    // plausible bound) is shown all the same: its tile is marked
    // ("outsideTravel") and `label_positionWarning` says which axis stands
    // where, and the range it left.
    void showStatus(const CNCStatus& status);
    // The travel range of 'X', 'Y' or 'Z' the connected machine keeps;
    // false when none is known (the plausible bound holds).
    using TravelRange = std::function<bool(char axis, AxisLimits& range)>;
    void setTravelRange(TravelRange range) { travelRange = std::move(range); }
    QLabel* positionWarning() const { return warning; }
    void showStorage(const CNCStatus& status);

    // In the order X, Y, Z, A, feed, spindle, tool, laser.
    const QList<QWidget*>& tiles() const { return tileList; }

    // The tool read-out: "Probe", "Laser", "3D Probe", "Empty" or the
    // number.
    static QString toolText(int toolNumber);

private:
    struct Tile
    {
        QLabel* work = nullptr;
        QLabel* machine = nullptr;
    };
    Tile addTile(QWidget* parent, const char* key, const QString& work, const QString& machine);

    void markPositions(const CNCStatus& status);

    Tile x, y, z, a, feed, spindle, laser, tool;
    QLabel* warning = nullptr;
    TravelRange travelRange;
    QList<QWidget*> tileList;
    QLabel* storageText = nullptr;
    QProgressBar* storageGauge = nullptr;
};
