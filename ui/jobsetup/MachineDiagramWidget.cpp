/*
 * Holds the diagram's state and repaints it when a setter or the machine state manager changes
 * something. Callers' wishes are kept in the requested flags, apart from the visible flags in
 * data, which are recomputed from those wishes and from whether the origins are plausible.
 * Positions given relative to the work origin are likewise kept in local form and placed again
 * when the origin moves. A change therefore runs in a fixed order: plausibility, derived
 * rectangles, default probe point, visibility, repaint. Painting and the cursor readout both work
 * from the resulting data.
 */
#include "ui/jobsetup/MachineDiagramWidget.h"

#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "ui/jobsetup/MachineLayout.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// How far off the table a work origin may lie and still be drawn.
constexpr double kPlausibleMargin = 120.0;
// The chuck drawing at 9/22 mm per drawing unit, its right edge 42 mm
// right of the head.
constexpr double kChuckArtScale = 9.0 / 22.0;
// 106 drawing units come to about 43.4 mm, and the height of 233 to about 95.3 mm.
constexpr double kChuckArtWidth = 106.0 * kChuckArtScale;
constexpr double kChuckArtHeight = 233.0 * kChuckArtScale;
constexpr double kChuckArtRightOfHead = 42.0;

bool isShortBedModel(const QString& code)
{
    // The match is exact and case-sensitive; such a model gets the narrow rotary bed and no second
    // fence.
    return code == QLatin1String("OV1") || code == QLatin1String("OV1Pro");
}

} // namespace

MachineDiagramWidget::MachineDiagramWidget(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without tracking, move events would arrive only while a button is held and the cursor
    // readout would not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    CNCStateManager& manager = CNCStateManager::getInstance();
    connect(&manager, &CNCStateManager::sigConfigLoaded, this,
            &MachineDiagramWidget::refreshFromMachineState);
    // The type sent with the signal is ignored, because the refresh rereads the whole status.
    connect(&manager, &CNCStateManager::sendMachineType, this,
            [this](int) { refreshFromMachineState(); });
    // Picks up a configuration that was loaded before this widget connected.
    refreshFromMachineState();
}

QSize MachineDiagramWidget::sizeHint() const
{
    return QSize(540, 376);
}

QSize MachineDiagramWidget::minimumSizeHint() const
{
    return QSize(200, 150);
}

void MachineDiagramWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    renderer.render(painter, QRectF(0, 0, width(), height()), data);
}

void MachineDiagramWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QRectF rect(0, 0, width(), height());
    // Built from the same data and rectangle that paintEvent hands to the renderer. With an
    // unusable viewport the content rectangle is empty, so the readout is hidden.
    const MachineDiagramViewport vp = renderer.makeViewport(data, rect);
    const QPointF local = event->localPos();
    if (vp.contentRect().contains(local))
        __setCursorReadout(true, vp.toMachine(local));
    else
        __setCursorReadout(false, QPointF());
    QWidget::mouseMoveEvent(event);
}

void MachineDiagramWidget::leaveEvent(QEvent* event)
{
    // No more moves arrive once the pointer is outside, so the last position would otherwise stay
    // on show.
    __setCursorReadout(false, QPointF());
    QWidget::leaveEvent(event);
}

double MachineDiagramWidget::tableLeft() const
{
    // The anchor is the fence's inner corner, and the table starts one fence width outside it:
    // anchor -300 with width 15 gives -315.
    return layout.anchor1X - layout.anchorWidth;
}

double MachineDiagramWidget::tableBottom() const
{
    return layout.anchor1Y - layout.anchorWidth;
}

double MachineDiagramWidget::rotaryHeadRightX() const
{
    return tableLeft() + machine_layout::rotaryHeadLength(layout);
}

double MachineDiagramWidget::rotaryAxisCenterY() const
{
    // The fence width taken off in tableBottom is added back, so the axis lies at anchor1Y plus
    // the rotation offset, the same Y as the rotary probe point.
    return tableBottom() + layout.anchorWidth + layout.rotationOffsetY;
}

QRectF MachineDiagramWidget::toolRackWarningArea(const MachineConfig& config, int modelIndex)
{
    if (modelIndex != 5 || !(config.worksizeX > 0) || !(config.worksizeY > 0))
        return QRectF(0, 0, 0, 0);
    const double left = config.anchor1X - config.anchorWidth;
    const double bottom = config.anchor1Y - config.anchorWidth;
    // The band is 50 mm deep, or the whole table depth when that is less. With Y up, the far edge
    // is the larger Y: bottom 0 and depth 300 give a band from 250 to 300.
    const double h = std::min(50.0, config.worksizeY);
    return QRectF(left, bottom + config.worksizeY - h, config.worksizeX, h);
}

void MachineDiagramWidget::refreshFromMachineState()
{
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    // The model fields must be stored before setMachineLayout, which reads the index for the tool
    // rack and the code for the rotary bed width.
    machineOptions = status.info.modelFlags;
    modelCode = QString::fromStdString(status.info.modelName);
    modelIndex = status.info.modelCode;
    setMachineLayout(status.config, data.is4Axis);
    // The model decides this at every refresh, so a value given through setAnchor2Visible lasts
    // only until the next one.
    const bool anchor2Exists = !isShortBedModel(modelCode);
    if (data.table.anchor2Visible != anchor2Exists) {
        data.table.anchor2Visible = anchor2Exists;
        update();
    }
    updateWorkOriginFromStatus(status);
    // Bounds that span nothing make this call forget the toolpath, including the request to show
    // it.
    setToolpathBoundsLocal(CNC::vars.value("xmin"), CNC::vars.value("ymin"),
                           CNC::vars.value("xmax"), CNC::vars.value("ymax"));
}

void MachineDiagramWidget::updateWorkOriginFromStatus(const CNCStatus& status)
{
    if (!syncWorkOriginFromStatus)
        return;
    // The origin is where work zero lies in machine coordinates: machine X 100 with work X 20 puts
    // it at 80.
    data.workOrigin =
        QPointF(status.machinePos.x - status.workPos.x, status.machinePos.y - status.workPos.y);
    __afterOriginChanged();
}

void MachineDiagramWidget::setMachineLayout(const MachineConfig& config, bool is4Axis)
{
    // Recomputes what depends on the layout, which is why the setters for the travel source and
    // the axis mode pass the stored layout back in.
    layout = config;
    data.is4Axis = is4Axis;
    MachineDiagramTableInfo& table = data.table;
    table.anchor1 = QPointF(config.anchor1X, config.anchor1Y);
    table.anchor2 = table.anchor1 + QPointF(config.anchor2OffsetX, config.anchor2OffsetY);
    table.anchorWidth = config.anchorWidth;
    table.anchorLength = config.anchorLength;
    table.anchorsShown = !is4Axis;
    // The table comes before the plausibility test below, which measures the origin against this
    // rectangle.
    table.tableRect = __tableWindow();
    table.valid = table.tableRect.width() > 0 && table.tableRect.height() > 0;
    table.toolRackRect = toolRackWarningArea(config, modelIndex);
    __applyRotaryLayout();
    originPlausible = __isWorkOriginPlausible(data.workOrigin);
    __refreshDefaultZProbePoint();
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::setMachineTravelSource(std::function<MachineTravel()> source)
{
    travelSource = std::move(source);
    setMachineLayout(layout, data.is4Axis);
}

QRectF MachineDiagramWidget::__tableWindow() const
{
    // The source is asked here and not while painting, so a changed travel shows only after the
    // layout is set again.
    const MachineTravel travel = travelSource ? travelSource() : MachineTravel();
    const auto spans = [](const TravelWindow& w) {
        return std::isfinite(w.min) && std::isfinite(w.max) && w.max > w.min;
    };
    // Both axes must have finite, non-empty windows; if either fails, the whole rectangle comes
    // from the configuration and the two are not mixed. An X window from -300 to 0 gives left -300
    // and width 300.
    if (spans(travel.x) && spans(travel.y))
        return QRectF(travel.x.min, travel.y.min, travel.x.max - travel.x.min,
                      travel.y.max - travel.y.min);
    return QRectF(tableLeft(), tableBottom(), layout.worksizeX, layout.worksizeY);
}

void MachineDiagramWidget::__applyRotaryLayout()
{
    // Clearing first means that leaving 4-axis mode also removes the old rotary geometry.
    data.rotaryBedRect = QRectF();
    data.rotaryArtRect = QRectF();
    data.rotaryLayoutValid = false;
    data.longRotaryHead = false;
    data.rotaryMount = rotaryMount;
    if (!data.is4Axis)
        return;
    const double bed = isShortBedModel(modelCode) ? 52.0 : 102.5;
    const double axisY = rotaryAxisCenterY();
    // The bed is centred on the rotary axis: with the axis at Y 100, a 52 mm bed runs from 74 to
    // 126.
    data.rotaryBedRect = QRectF(tableLeft(), axisY - bed / 2, std::max(layout.worksizeX, 0.0), bed);
    // The drawing is placed by its right edge, so it begins about 1.4 mm left of the head's right
    // end.
    data.rotaryArtRect = QRectF(rotaryHeadRightX() + kChuckArtRightOfHead - kChuckArtWidth,
                                axisY - kChuckArtHeight / 2, kChuckArtWidth, kChuckArtHeight);
    data.longRotaryHead = machine_layout::rotaryHeadLength(layout) > 10;
    data.rotaryLayoutValid = true;
}

void MachineDiagramWidget::setIs4Axis(bool is4Axis)
{
    if (is4Axis == data.is4Axis) {
        update();
        return;
    }
    data.is4Axis = is4Axis;
    data.table.anchorsShown = !is4Axis;
    setMachineLayout(layout, is4Axis);
}

void MachineDiagramWidget::set4AxisMount(MachineDiagramRotaryMount mount)
{
    // Both copies are compared because they can differ: in 3-axis mode only the member is updated
    // here, and setDiagramData replaces the one in data.
    if (mount == rotaryMount && mount == data.rotaryMount)
        return;
    rotaryMount = mount;
    if (!data.is4Axis)
        return;
    __applyRotaryLayout();
    update();
}

void MachineDiagramWidget::__afterOriginChanged()
{
    // Order matters: the visibility step reads this result, and the default probe point reads the
    // toolpath rectangle placed by the sync.
    originPlausible = __isWorkOriginPlausible(data.workOrigin);
    __syncDerivedGeometry();
    __refreshDefaultZProbePoint();
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::setWorkOrigin(const QPointF& origin, bool visible)
{
    data.workOrigin = origin;
    // Only the wish is stored. An implausible origin stays hidden and shows again by itself once
    // it becomes plausible.
    workOriginRequested = visible;
    __afterOriginChanged();
}

void MachineDiagramWidget::setWorkOriginVisible(bool visible)
{
    if (visible == workOriginRequested)
        return;
    workOriginRequested = visible;
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::__forgetToolpath()
{
    toolpathBoundsKnown = false;
    // The request is dropped too, so the next program stays hidden until setToolpathVisible(true)
    // is called again.
    toolpathRequested = false;
    toolpathLocalRect = QRectF();
    data.toolpathRect = QRectF();
    data.targetVisible = false;
    data.targetRect = QRectF();
    solidOriginSet = false;
    // With the bounds gone, a default probe point in 3-axis mode falls back to the work origin.
    __refreshDefaultZProbePoint();
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::setToolpathBoundsLocal(double xmin, double ymin, double xmax,
                                                  double ymax)
{
    // Both spans must be positive, so a job without width or height counts as no toolpath, and so
    // do NaN bounds.
    if (xmin < xmax && ymin < ymax) {
        toolpathLocalRect = QRectF(xmin, ymin, xmax - xmin, ymax - ymin);
        toolpathBoundsKnown = true;
        __syncDerivedGeometry();
        __refreshDefaultZProbePoint();
        __updateElementVisibility();
        update();
        return;
    }
    if (toolpathBoundsKnown || toolpathRequested)
        __forgetToolpath();
}

void MachineDiagramWidget::setToolpathVisible(bool visible)
{
    if (visible == toolpathRequested)
        return;
    toolpathRequested = visible;
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::setPastStockMarked(bool marked)
{
    if (marked == data.pastStockMarked)
        return;
    data.pastStockMarked = marked;
    update();
}

void MachineDiagramWidget::setToolpathPending(bool pending)
{
    // Switching the target on or off changes its visible flag; a repeated true only places it
    // again at the current work origin.
    if (pending != data.targetVisible) {
        data.targetVisible = pending;
        __syncDerivedGeometry();
        __updateElementVisibility();
        update();
    } else if (pending) {
        __syncDerivedGeometry();
        update();
    }
}

void MachineDiagramWidget::setToolpathSolidOrigin(const QPointF& origin)
{
    // From here the solid toolpath stays at this origin while the pending target keeps following
    // the work origin.
    solidOriginSet = true;
    solidOrigin = origin;
    __syncDerivedGeometry();
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::clearToolpathSolidOrigin()
{
    if (!solidOriginSet)
        return;
    solidOriginSet = false;
    __syncDerivedGeometry();
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::clearToolpath()
{
    if (!toolpathBoundsKnown && !toolpathRequested)
        return;
    __forgetToolpath();
}

void MachineDiagramWidget::setMarginScanEnabled(bool enabled)
{
    if (enabled == data.marginScanEnabled)
        return;
    data.marginScanEnabled = enabled;
    update();
}

void MachineDiagramWidget::setHighlightAnchor(int anchor)
{
    // Any other number becomes 0, which dims neither fence.
    const int kept = (anchor == 1 || anchor == 2) ? anchor : 0;
    if (kept == data.table.highlightAnchor)
        return;
    data.table.highlightAnchor = kept;
    update();
}

void MachineDiagramWidget::setAnchor2Visible(bool visible)
{
    if (visible == data.table.anchor2Visible)
        return;
    data.table.anchor2Visible = visible;
    update();
}

void MachineDiagramWidget::setZProbePoint(const QPointF& point, bool visible)
{
    // A point set by hand is no longer moved with the origin or toolpath in 3-axis mode; in 4-axis
    // mode the next refresh still replaces it with the rotary point.
    zProbeFollowsDefault = false;
    zProbeRequested = visible;
    data.zProbePoint = point;
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::setZProbeVisible(bool visible)
{
    if (visible == zProbeRequested)
        return;
    zProbeRequested = visible;
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::useDefaultZProbePoint()
{
    zProbeFollowsDefault = true;
    data.zProbePoint = __defaultZProbePoint();
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::setLevelGrid(int nx, int ny)
{
    // Fewer than two points on an axis, zero and negative counts included, become 1.
    data.levelGridX = nx < 2 ? 1 : nx;
    data.levelGridY = ny < 2 ? 1 : ny;
    update();
}

void MachineDiagramWidget::setLevelGridVisible(bool visible)
{
    if (visible == data.levelGridVisible)
        return;
    data.levelGridVisible = visible;
    update();
}

void MachineDiagramWidget::setStockInfo(const MachineDiagramStockInfo& stock)
{
    data.stock = stock;
    stockRequested = stock.valid && stock.rect.width() > 0 && stock.rect.height() > 0;
    stockRelativeToOrigin = false;
    // Kept separately because __syncDerivedGeometry rewrites data.stock.rect from it whenever the
    // origin or toolpath changes.
    stockBaseRect = stock.rect;
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::setStockInfoLocal(const MachineDiagramStockInfo& stock)
{
    data.stock = stock;
    stockRequested = stock.valid && stock.rect.width() > 0 && stock.rect.height() > 0;
    // An empty or invalid stock is not tied to the origin. For a usable one, the sync below
    // replaces the local rectangle in data with the placed one.
    stockRelativeToOrigin = stockRequested;
    stockLocalRect = stock.rect;
    __syncDerivedGeometry();
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::clearStockInfo()
{
    if (!stockRequested)
        return;
    data.stock = MachineDiagramStockInfo();
    stockRequested = false;
    stockRelativeToOrigin = false;
    stockLocalRect = QRectF();
    stockBaseRect = QRectF();
    update();
}

void MachineDiagramWidget::setStockTextureResolver(MachineDiagramRenderer::TextureResolver resolver)
{
    renderer.setTextureResolver(std::move(resolver));
    update();
}

void MachineDiagramWidget::setLegendVisible(bool visible)
{
    if (visible == data.legendVisible)
        return;
    data.legendVisible = visible;
    update();
}

void MachineDiagramWidget::setLegendFilter(MachineDiagramLegendFilter filter)
{
    if (filter == data.legendFilter)
        return;
    data.legendFilter = filter;
    update();
}

void MachineDiagramWidget::setSizeTextVisible(bool visible)
{
    if (visible == data.sizeTextVisible)
        return;
    data.sizeTextVisible = visible;
    update();
}

void MachineDiagramWidget::setExplicitViewport(const QRectF& viewport)
{
    data.explicitViewport = viewport;
    update();
}

void MachineDiagramWidget::setDiagramPalette(const MachineDiagramPalette& palette)
{
    renderer.palette = palette;
    update();
}

void MachineDiagramWidget::setDiagramData(const MachineDiagramData& d)
{
    data = d;
    // The snapshot's flags become the wishes, since the visible flags are recomputed from them
    // below.
    workOriginRequested = d.workOriginVisible;
    toolpathRequested = d.toolpathVisible;
    stockRequested = d.stock.valid;
    zProbeRequested = d.zProbeVisible;
    toolpathBoundsKnown = false;
    stockRelativeToOrigin = false;
    zProbeFollowsDefault = false;
    // Without this the next sync would put back the previous stock's rectangle.
    stockBaseRect = d.stock.rect;
    originPlausible = __isWorkOriginPlausible(d.workOrigin);
    __updateElementVisibility();
    update();
}

void MachineDiagramWidget::__setCursorReadout(bool show, const QPointF& pos)
{
    if (show) {
        // Moves under 0.005 mm on both axes cause no repaint. The comparison is with the last
        // position stored, so slow movement adds up until it shows.
        if (data.cursorReadoutVisible && std::abs(pos.x() - data.cursorPos.x()) < 0.005 &&
            std::abs(pos.y() - data.cursorPos.y()) < 0.005)
            return;
        data.cursorReadoutVisible = true;
        data.cursorPos = pos;
        update();
    } else if (data.cursorReadoutVisible) {
        data.cursorReadoutVisible = false;
        update();
    }
}

bool MachineDiagramWidget::__isWorkOriginPlausible(const QPointF& p) const
{
    // With no table to measure against, every origin is accepted. Otherwise a table from 0 to 400
    // accepts -120 to 520.
    if (!data.table.valid)
        return true;
    const QRectF expanded = data.table.tableRect.normalized().adjusted(
        -kPlausibleMargin, -kPlausibleMargin, kPlausibleMargin, kPlausibleMargin);
    return expanded.contains(p);
}

bool MachineDiagramWidget::__isOnTable(const QPointF& p) const
{
    return !data.table.valid || data.table.tableRect.normalized().contains(p);
}

double MachineDiagramWidget::__rotaryProbeX() const
{
    // The lowest option bit chooses the distance: with anchor X -300 and rotation offset 50, the
    // probe lies at -257 when it is set and at -253 when not.
    const double d = (machineOptions & 1) ? 7.0 : 3.0;
    return layout.anchor1X + layout.rotationOffsetX - d;
}

QPointF MachineDiagramWidget::__defaultZProbePoint() const
{
    if (data.is4Axis)
        return QPointF(__rotaryProbeX(), layout.anchor1Y + layout.rotationOffsetY);
    // With Y up, topLeft is the corner of smallest X and Y, the toolpath's lower left corner as
    // drawn.
    if (toolpathBoundsKnown)
        return data.toolpathRect.normalized().topLeft();
    return data.workOrigin;
}

void MachineDiagramWidget::__refreshDefaultZProbePoint()
{
    if (data.is4Axis || zProbeFollowsDefault)
        data.zProbePoint = __defaultZProbePoint();
}

void MachineDiagramWidget::__syncDerivedGeometry()
{
    if (toolpathBoundsKnown) {
        const double w = toolpathLocalRect.width();
        const double h = toolpathLocalRect.height();
        const double xmin = toolpathLocalRect.x();
        const double ymin = toolpathLocalRect.y();
        auto placedAt = [&](const QPointF& base) {
            // On the rotary the job is centred on the origin's Y and ymin is ignored: a height of
            // 40 at Y 0 runs from -20 to 20. Otherwise ymin shifts it as xmin does.
            const double y = data.is4Axis ? base.y() - h / 2 : base.y() + ymin;
            return QRectF(base.x() + xmin, y, w, h);
        };
        // A machine origin that puts the job off the table (a machine never
        // given one keeps it at its home corner, a corner of its travel) is
        // no place the job runs: the travel check refuses it there, and its
        // solid copy would only be a stale rectangle beside the bed.
        const QRectF atSolidOrigin = placedAt(solidOrigin);
        if (!solidOriginSet)
            data.toolpathRect = placedAt(data.workOrigin);
        else if (__isOnTable(solidOrigin) &&
                 (!data.table.valid || data.table.tableRect.normalized().contains(atSolidOrigin)))
            data.toolpathRect = atSolidOrigin;
        else
            data.toolpathRect = QRectF();
        // The target uses the live work origin even when the solid copy has its own, so the two
        // can be seen apart.
        data.targetRect = data.targetVisible ? placedAt(data.workOrigin) : QRectF();
    } else {
        data.toolpathRect = QRectF();
        data.targetRect = QRectF();
    }
    if (stockRelativeToOrigin)
        data.stock.rect = QRectF(data.workOrigin + stockLocalRect.topLeft(), stockLocalRect.size());
    else
        data.stock.rect = stockBaseRect;
}

void MachineDiagramWidget::__updateElementVisibility()
{
    data.workOriginVisible = workOriginRequested && originPlausible;
    const bool solidPlausible =
        solidOriginSet ? __isWorkOriginPlausible(solidOrigin) : originPlausible;
    // One plausible origin is enough, because the solid copy and the target may lie at different
    // ones.
    data.toolpathVisible =
        toolpathRequested && toolpathBoundsKnown && (solidPlausible || originPlausible);
    // A stock given in machine coordinates does not depend on the work origin, so an implausible
    // origin does not hide it.
    data.stock.valid = stockRequested && (!stockRelativeToOrigin || originPlausible);
    // Only a default point in 3-axis mode hangs on the work origin; rotary points and those set by
    // hand show whenever requested.
    data.zProbeVisible =
        zProbeRequested && (data.is4Axis || !zProbeFollowsDefault || originPlausible);
}
