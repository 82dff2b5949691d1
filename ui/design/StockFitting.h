#pragma once
// Stock fitting on the Design page: the stock size from the project panels,
// the setup page's alignment and scaling of the objects to the stock, the
// move dialog's stock alignment, the 3D base position, and the refitting
// operations for a changed stock. The page owns one; it keeps the previous
// stock record that refitting scales from.

#include "project/StockShapeType.h"

#include <cstdint>

class CutterPathDesignArea;
class Graphics;
enum BasePosition3D : int32_t;

class StockFitting
{
public:
    explicit StockFitting(CutterPathDesignArea& page) : m_page(page) {}

    void setStockSize(double length, double width, double height, double diameter,
                      StockShapeType shape);
    // Selects every model and flat layer and anchors the gizmo at `mode`.
    void selectAllAndSetAnchorMode(int mode);
    void alignForReliefScheme();
    void alignModelsToStock(double topOffset);
    void autoscaleModelsToStock();
    void alignSelectionToStock();
    void setBasePosition(BasePosition3D position);

    void syncGizmoPositionFromSelection();
    // The uniform factor from the previous stock record to this one.
    float uniformScaleRatio(double length, double width, double height, double diameter,
                            StockShapeType shape) const;
    void scaleAllModelsUniform(float ratio);
    // 10 (bottom centre) with a STEP model, else 5 (top centre) with a
    // triangle-mesh model, else 0 (middle centre).
    int stockZAnchorMode() const;
    void alignAllModelsAfterStockChange();
    void alignEntryToStock(Graphics* entry);

private:
    CutterPathDesignArea& m_page;
    // The previous stock record (never changed after construction).
    double m_prevLength = 0.0;
    double m_prevWidth = 0.0;
    double m_prevHeight = 0.0;
    double m_prevDiameter = 0.0;
    StockShapeType m_prevShape = Square;
};
