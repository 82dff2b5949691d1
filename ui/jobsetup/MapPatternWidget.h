#pragma once
// The small machine map of the operation-details dialog: the two table
// fences, the work origin being chosen (blue), the Z-probe point (red) and
// the loaded program's outline (green); in four-axis mode a schematic of
// the rotary unit and a green line along its axis. It only draws: the
// dialog sets every point and size and hears back when a point was set.
// Machine millimetres with Y up; the area is anchored at the bottom-left.

#include <QPointF>
#include <QRectF>
#include <QVector>
#include <QWidget>

struct MachineConfig;
class QPainter;

class MapPatternWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MapPatternWidget(QWidget* parent = nullptr);

    void setMachineSize(double width, double height, const QPointF& origin);
    void setAnchorsSize(double width, double length);
    void setAnchor1Machine(const QPointF& anchor);
    void setAnchor2Machine(const QPointF& anchor);
    void setAnchor2Enable(bool enabled);
    void highlightAnchor(int anchor);
    void setBluePointMachine(const QPointF& point);
    void setRedPointMachine(const QPointF& point);
    void setShowRedPoint(bool show);
    void setGCodeBoundingBox(double xmin, double ymin, double xmax, double ymax);
    void computeGreenBoundaryOnce();
    void forceRecompute();
    void SetBoxState(bool active);
    void set4AxisMode(bool on);
    void updateGreenLineFor4Axis();
    void update4AxisStaticLayout(const MachineConfig& config);
    // The levelling grid: nx by ny probe points spread evenly over the job's
    // outline, corners included (a single point along an axis lies at its
    // middle), drawn while visible in three-axis mode once the outline is
    // known. Counts below 1 draw no grid.
    void setLevelGrid(int nx, int ny);
    void setLevelGridVisible(bool visible);

    QPointF machineToWidget(const QPointF& p) const;
    QRectF machineRectToWidgetRect(const QRectF& r) const;
    QPointF widgetToMachine4(const QPointF& q) const;

    // What the next paint shows.
    QPointF anchor1Machine() const { return anchor1; }
    QPointF anchor2Machine() const { return anchor2; }
    bool isAnchor2Enabled() const { return anchor2Enabled; }
    int highlightedAnchorIndex() const { return highlightedAnchor; }
    QPointF bluePointMachine() const { return bluePoint; }
    QPointF redPointMachine() const { return redPoint; }
    bool isRedPointShown() const { return showRedPoint; }
    bool isBoxActive() const { return boxActive; }
    bool isGreenReady() const { return greenReady; }
    QRectF greenBoundary() const { return greenRect; }
    QPointF greenLineStartMachine() const { return greenLineStart; }
    QPointF greenLineEndMachine() const { return greenLineEnd; }
    bool is4AxisMode() const { return is4Axis; }
    bool isLevelGridVisible() const { return levelGridVisible; }
    int levelGridPointsX() const { return levelGridX; }
    int levelGridPointsY() const { return levelGridY; }
    QRectF machineArea() const;
    double blueRadius() const;
    double redRadius() const;
    double levelPointRadius() const;
    // The grid's probe points in machine coordinates, row by row from the
    // outline's lower-left corner; empty when no grid is drawn.
    QVector<QPointF> levelGridMachinePoints() const;

signals:
    void bluePointChanged(QPointF machinePos);
    void redPointChanged(QPointF machinePos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double scale() const;
    void apply4AxisGreenGeometry();
    void drawSingleLShape(QPainter& painter, const QPointF& anchor, bool highlight) const;
    void drawStaticLayout(QPainter& painter) const;
    void drawLevelGrid(QPainter& painter) const;

    double machineWidth = 300;
    double machineHeight = 300;
    QPointF machineOrigin{0, 0};
    double anchorWidth = 15;
    double anchorLength = 100;
    QPointF anchor1{0, 0};
    bool anchor1Set = false;
    QPointF anchor2{0, 0};
    bool anchor2Enabled = false;
    int highlightedAnchor = 1;
    QPointF bluePoint{-15, -15};
    QPointF redPoint{40, 40};
    bool showRedPoint = true;
    bool boxActive = false;
    QRectF gcodeBox;
    bool greenReady = false;
    QRectF greenRect;
    QPointF greenLineStart;
    QPointF greenLineEnd;
    bool is4Axis = false;
    QRectF headRect{0, 0, 20, 120};
    QRectF chuckRect{25, 35, 40, 50};
    QRectF baseRect{0, 0, 360, 120};
    QRectF tailstockRect{280, 45, 80, 25};
    bool levelGridVisible = false;
    int levelGridX = 5;
    int levelGridY = 5;
};
