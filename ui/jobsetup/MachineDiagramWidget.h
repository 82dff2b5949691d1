#pragma once
// The machine table diagram beside the control panel and the job wizard.
// Keeps a copy of the machine's layout and model, derives the table,
// fence and rotary geometry, follows the machine's work origin from its
// status, places the loaded program's extent at that origin, shows only
// what is plausible and paints it all with its renderer. Sends nothing to
// the machine.

#include "machine/control/MachineTravel.h"
#include "machine/protocol/CNCStatus.h"
#include "machine/protocol/MachineConfig.h"
#include "ui/jobsetup/MachineDiagramData.h"
#include "ui/jobsetup/MachineDiagramRenderer.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class MachineDiagramWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MachineDiagramWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Machine state
    void refreshFromMachineState();
    void updateWorkOriginFromStatus(const CNCStatus& status);
    void setSyncWorkOriginFromStatus(bool sync) { syncWorkOriginFromStatus = sync; }
    bool isSyncingWorkOriginFromStatus() const { return syncWorkOriginFromStatus; }
    void setMachineLayout(const MachineConfig& config, bool is4Axis);
    // Where the connected machine travels: its X and Y windows are the
    // table drawn, so a job the travel check takes lies on it. Without a
    // source, or where it tells no end of X or Y, the table runs from the
    // configuration's anchor corner for its work size.
    void setMachineTravelSource(std::function<MachineTravel()> source);
    void setIs4Axis(bool is4Axis);
    void set4AxisMount(MachineDiagramRotaryMount mount);
    double rotaryHeadRightX() const;
    double rotaryAxisCenterY() const;
    // The tool-rack band along the table's far edge on the model with a
    // tool changer; empty for every other model or size.
    static QRectF toolRackWarningArea(const MachineConfig& config, int modelIndex);

    // Work origin, toolpath, probe and grid
    void setWorkOrigin(const QPointF& origin, bool visible);
    void setWorkOriginVisible(bool visible);
    void setToolpathBoundsLocal(double xmin, double ymin, double xmax, double ymax);
    void setToolpathVisible(bool visible);
    // Whether the toolpath area past the stock is marked (a job burnt
    // where its moves go).
    void setPastStockMarked(bool marked);
    void setToolpathPending(bool pending);
    void setToolpathSolidOrigin(const QPointF& origin);
    void clearToolpathSolidOrigin();
    void clearToolpath();
    void setMarginScanEnabled(bool enabled);
    void setHighlightAnchor(int anchor);
    void setAnchor2Visible(bool visible);
    void setZProbePoint(const QPointF& point, bool visible);
    void setZProbeVisible(bool visible);
    void useDefaultZProbePoint();
    void setLevelGrid(int nx, int ny);
    void setLevelGridVisible(bool visible);

    // Stock
    void setStockInfo(const MachineDiagramStockInfo& stock);
    // The stock's rectangle is relative to the work origin.
    void setStockInfoLocal(const MachineDiagramStockInfo& stock);
    void clearStockInfo();
    void setStockTextureResolver(MachineDiagramRenderer::TextureResolver resolver);

    // Display options
    void setLegendVisible(bool visible);
    void setLegendFilter(MachineDiagramLegendFilter filter);
    void setSizeTextVisible(bool visible);
    void setExplicitViewport(const QRectF& viewport);
    void setDiagramPalette(const MachineDiagramPalette& palette);
    void setDiagramData(const MachineDiagramData& d);

    // What the next paint shows.
    const MachineDiagramData& diagramData() const { return data; }
    const MachineConfig& machineLayout() const { return layout; }
    const MachineDiagramRenderer& diagramRenderer() const { return renderer; }

    void __setCursorReadout(bool show, const QPointF& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF __tableWindow() const;
    bool __isWorkOriginPlausible(const QPointF& p) const;
    bool __isOnTable(const QPointF& p) const;
    QPointF __defaultZProbePoint() const;
    void __refreshDefaultZProbePoint();
    double __rotaryProbeX() const;
    void __applyRotaryLayout();
    void __afterOriginChanged();
    void __syncDerivedGeometry();
    void __updateElementVisibility();
    void __forgetToolpath();
    double tableLeft() const;
    double tableBottom() const;

    MachineDiagramRenderer renderer;
    MachineDiagramData data;
    MachineConfig layout;
    std::function<MachineTravel()> travelSource;
    QString modelCode;
    int modelIndex = -1;
    int machineOptions = 0;
    MachineDiagramRotaryMount rotaryMount = MachineDiagramRotaryMount::ReverseOuterTooth;
    bool syncWorkOriginFromStatus = true;
    bool workOriginRequested = false;
    bool toolpathRequested = false;
    bool stockRequested = false;
    bool zProbeRequested = false;
    bool originPlausible = false;
    bool zProbeFollowsDefault = true;
    bool toolpathBoundsKnown = false;
    QRectF toolpathLocalRect;
    bool solidOriginSet = false;
    QPointF solidOrigin;
    bool stockRelativeToOrigin = false;
    QRectF stockLocalRect;
    QRectF stockBaseRect;
};
