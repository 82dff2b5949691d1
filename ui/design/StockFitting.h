#pragma once
// Stock fitting on the Design page: the stock size from the project panels,
// the setup page's alignment and scaling of the objects to the stock, the
// move dialog's stock alignment, the 3D base position, and the refitting
// operations for a changed stock. The page owns one; it keeps the previous
// stock record that refitting scales from.

#include "project/StockShapeType.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <utility>

class Graphics;
class Interaction;
enum BasePosition3D : int32_t;

class StockFitting
{
public:
    // `facade` holds the scene (none: nothing is fitted); `selectionPosition`
    // is the page's gizmo anchor of the selection, moved along with it;
    // `refreshOperations` redraws the operation list.
    StockFitting(Interaction* facade, glm::vec3& selectionPosition,
                 std::function<void()> refreshOperations)
        : m_facade(facade), m_selectionPosition(selectionPosition),
          m_refreshOperations(std::move(refreshOperations))
    {
    }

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
    Interaction* m_facade;
    glm::vec3& m_selectionPosition;
    std::function<void()> m_refreshOperations;
    // The previous stock record (never changed after construction).
    double m_prevLength = 0.0;
    double m_prevWidth = 0.0;
    double m_prevHeight = 0.0;
    double m_prevDiameter = 0.0;
    StockShapeType m_prevShape = Square;
};
