/*
 * Builds the status tiles and the storage gauge once, then refreshes them from status records. The
 * build calls create the widgets and keep pointers to them; showStatus and showStorage write
 * through these pointers, so each needs its build calls to have run first. showStatus writes the
 * texts and then hands the same record to markPositions, which colours the tiles and fills the
 * warning below them. The object names set here are a contract: PanelValuePopups and
 * PanelTaskFlowHost look tiles and labels up by them. The widgets belong to their Qt parents, not
 * to this object.
 */
#include "ui/device/PanelStatusReadOuts.h"

#include "machine/control/MachineTravelRange.h"
#include "machine/protocol/MachineStateTable.h"
#include "ui/device/StorageUseReadOut.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace {

// The class is no QObject and has no tr() of its own, so the texts are looked up under the panel's
// context. Both the context and the disambiguation must match the translation entry, or the source
// text is shown untranslated.
QString panelText(const char* source, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("ControlWidgetDisplayPanel", source, disambiguation);
}

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Fixed notation keeps three decimals even when they are zeros: -12.5 reads "-12.500".
QString position(double value)
{
    return QString::number(value, 'f', 3);
}

// Six significant digits with trailing zeros dropped: 12000 reads "12000" and 0.5 reads "0.5",
// while 1234567 turns into "1.23457e+06".
QString reading(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// The key yields all the object names. "WorkPointX" gives widget_WorkPointX, label_WorkPointX and
// label_MachinePointX; "Feedrate" gives widget_Feedrate, label_WorkFeedrate and
// label_MachineFeedrate. Both value labels are direct children of the tile, which markPositions
// relies on to get from a label back to its tile.
PanelStatusReadOuts::Tile PanelStatusReadOuts::addTile(QWidget* parent, const char* key,
                                                       const QString& work, const QString& machine)
{
    const QString name = QString::fromLatin1(key);
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("widget_") + name);
    auto* row = new QHBoxLayout(tile);
    // Narrow margins: four tiles of a machine's negative positions to three
    // decimals fit beside the monitor column at a 1000-pixel window.
    row->setContentsMargins(3, 4, 3, 4);
    row->setSpacing(4);
    QLabel* icon = namedLabel(tile, QStringLiteral("label_Img_") + name, QString());
    icon->setFixedSize(32, 32);
    row->addWidget(icon);
    auto* values = new QVBoxLayout;
    values->setSpacing(0);
    // The position tiles name their labels by the point ("WorkPointX" over
    // "MachinePointX"), the others by the reading ("WorkFeedrate").
    const QString workName = name.startsWith(QLatin1String("WorkPoint"))
                                 ? QStringLiteral("label_") + name
                                 : QStringLiteral("label_Work") + name;
    QString machineName = workName;
    machineName.replace(QLatin1String("label_Work"), QLatin1String("label_Machine"));
    Tile made{namedLabel(tile, workName, work), namedLabel(tile, machineName, machine)};
    values->addWidget(made.work);
    values->addWidget(made.machine);
    row->addLayout(values, 1);
    tileList.append(tile);
    return made;
}

QWidget* PanelStatusReadOuts::buildTiles(QWidget* parent, QObject* eventFilter)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QStringLiteral("groupBox_control"));
    auto* column = new QVBoxLayout(group);
    column->addWidget(namedLabel(group, QStringLiteral("label_control"), panelText("Control")));
    auto* points = new QWidget(group);
    points->setObjectName(QStringLiteral("widget_ControPoint"));
    points->setFixedHeight(120);
    auto* grid = new QGridLayout(points);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString zero = QStringLiteral("0.000");
    // The order of these calls fixes each tile's index in tileList, and with it the grid cell
    // below and the order tiles() promises.
    x = addTile(points, "WorkPointX", zero, zero);
    y = addTile(points, "WorkPointY", zero, zero);
    z = addTile(points, "WorkPointZ", zero, zero);
    a = addTile(points, "WorkPointA", zero, zero);
    feed = addTile(points, "Feedrate", QStringLiteral("0"), QStringLiteral("100%"));
    spindle = addTile(points, "PrincipalAxis", QStringLiteral("0"), QStringLiteral("100%"));
    tool = addTile(points, "PrincipalAxisTLO", QStringLiteral("0"), QStringLiteral("TLO:0.000"));
    laser = addTile(points, "Laser", QStringLiteral("0.0"), zero);
    // Row 0 the positions; row 1 feed, spindle, laser, then the tool.
    const int cells[8][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 3}, {1, 2}};
    // The list index picks the cell: the tool is index 6 and lands in row 1, column 3, while the
    // laser, index 7, lands left of it in column 2. The table has eight entries, so the list must
    // hold just the eight tiles added above; buildTiles is meant to run once per object.
    for (int i = 0; i < tileList.size(); ++i) {
        QWidget* tile = tileList[i];
        grid->addWidget(tile, cells[i][0], cells[i][1]);
        tile->setAttribute(Qt::WA_Hover);
        tile->installEventFilter(eventFilter);
    }
    column->addWidget(points);
    warning = namedLabel(group, QStringLiteral("label_positionWarning"), QString());
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #e74c3c;"));
    warning->hide();
    column->addWidget(warning);
    return group;
}

QLabel* PanelStatusReadOuts::buildStorageText(QWidget* parent)
{
    storageText = namedLabel(parent, QStringLiteral("label_sdused"), QString());
    QFont font = storageText->font();
    font.setPointSize(6);
    storageText->setFont(font);
    storageText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    storageText->hide();
    return storageText;
}

QProgressBar* PanelStatusReadOuts::buildStorageGauge(QWidget* parent)
{
    storageGauge = new QProgressBar(parent);
    storageGauge->setObjectName(QStringLiteral("progressBar"));
    storageGauge->setMaximumSize(60, 16);
    storageGauge->setAlignment(Qt::AlignCenter);
    storageGauge->setRange(0, 100);
    storageGauge->setValue(0);
    storageGauge->setTextVisible(false);
    storageGauge->hide();
    return storageGauge;
}

// The special numbers are compared exactly, and any other number is shown as it is: 3 reads "3".
QString PanelStatusReadOuts::toolText(int toolNumber)
{
    switch (toolNumber) {
    case 0:
        return panelText("Probe", "change tool to probe");
    case 8888:
        return panelText("Laser");
    case 9999:
        return panelText("3D Probe", "change tool to 3dprobe");
    case -1:
        return panelText("Empty");
    default:
        return QString::number(toolNumber);
    }
}

void PanelStatusReadOuts::showStatus(const CNCStatus& status)
{
    x.machine->setText(position(status.machinePos.x));
    y.machine->setText(position(status.machinePos.y));
    z.machine->setText(position(status.machinePos.z));
    a.machine->setText(position(status.machinePos.a));
    x.work->setText(position(status.workPos.x));
    y.work->setText(position(status.workPos.y));
    z.work->setText(position(status.workPos.z));
    a.work->setText(position(status.workPos.a));
    feed.work->setText(reading(status.feed.feedRate));
    feed.machine->setText(reading(status.feed.targetFeedRate));
    spindle.work->setText(reading(status.spindle.speed));
    spindle.machine->setText(reading(status.spindle.targetSpeed));
    laser.work->setText(reading(status.laser.power));
    laser.machine->setText(reading(status.laser.scalePercent) + QLatin1Char('%'));
    tool.work->setText(toolText(status.tool.toolNumber));
    tool.machine->setText(QStringLiteral("TLO:") + reading(status.tool.toolLengthOffset));
    markPositions(status);
}

// Judges X, Y and Z by machine position; A has no range here and is never marked. The tile's
// "outsideTravel" property doubles as the memory of what was last shown.
void PanelStatusReadOuts::markPositions(const CNCStatus& status)
{
    const double bound = machine_state::kPositionBound;
    const struct
    {
        char axis;
        const Tile& tile;
        double value;
    } axes[] = {{'X', x, status.machinePos.x},
                {'Y', y, status.machinePos.y},
                {'Z', z, status.machinePos.z}};
    QStringList beyond;
    for (const auto& axis : axes) {
        // The plausible bound holds unless a travel range is known, and a known range can narrow
        // it but not widen it. With a bound of 1000, say, a travel of -400 to 0 is used as it is,
        // while a minimum of -5000 would be cut to -1000. Both limits count as inside.
        AxisLimits range{-bound, bound};
        AxisLimits travel;
        if (travelRange && travelRange(axis.axis, travel))
            range = {std::max(travel.min, -bound), std::min(travel.max, bound)};
        const bool outside = axis.value < range.min || axis.value > range.max;
        QWidget* tile = axis.tile.machine->parentWidget();
        // A property that was never set reads as false, so a tile that starts inside needs no
        // work. Testing for a change keeps the style sheet from being set again with every status
        // record.
        if (tile->property("outsideTravel").toBool() != outside) {
            tile->setProperty("outsideTravel", outside);
            axis.tile.machine->setStyleSheet(outside ? QStringLiteral("color: #e74c3c;")
                                                     : QString());
        }
        // The arguments go in with one call, so a percent sign in one text could not be taken for
        // a marker of the next.
        if (outside)
            beyond << QStringLiteral("%1 %2 %3")
                          .arg(QChar::fromLatin1(axis.axis), position(axis.value),
                               QString::fromStdString(travelRangeText(range)));
    }
    if (!warning)
        return;
    warning->setVisible(!beyond.isEmpty());
    warning->setText(beyond.isEmpty()
                         ? QString()
                         : panelText("Machine position outside the travel range: %1. Jog it "
                                     "back towards the range, and check the machine's homing "
                                     "and position.")
                               .arg(beyond.join(QStringLiteral(", "))));
}

// When nothing is to be shown, the old text and value stay in the hidden widgets; they are
// overwritten before the next showing can be painted.
void PanelStatusReadOuts::showStorage(const CNCStatus& status)
{
    const StorageUseReadOut readOut = storageUseReadOut(static_cast<quint32>(status.statusE4),
                                                        static_cast<quint32>(status.statusE5));
    storageText->setVisible(readOut.shown);
    storageGauge->setVisible(readOut.shown);
    if (!readOut.shown)
        return;
    storageText->setText(readOut.text);
    // The bar's range is 0 to 100, and QProgressBar ignores a value outside it and keeps the
    // previous one.
    storageGauge->setValue(readOut.percent);
}
