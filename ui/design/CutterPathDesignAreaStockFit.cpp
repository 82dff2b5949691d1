// Stock fitting, done by the page's StockFitting.
#include "ui/design/CutterPathDesignArea.h"

#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/HubEventRouter.h"
#include "ui/design/StaleCardWatch.h"
#include "ui/design/StockChangeUndo.h"
#include "ui/design/StockFitting.h"
#include "ui/objects/ProjectBasicInfoWidget.h"

// Runs the change either directly or through the undo recorder. Without an interaction there is
// nothing to record against, so the sizes are applied at once and the change cannot be undone from
// here.
void CutterPathDesignArea::sltStockSizeChanged(double dLength, double dWidth, double dHeight,
                                               double dDiameter, StockShapeType emShapeType)
{
    const StockProposal::Stock stock{dLength, dWidth, dHeight, dDiameter, emShapeType};
    // This setter takes the sizes as an argument and captures nothing but the page, so the
    // recorder can call it with sizes other than the new ones, as an undo needs.
    const auto set = [this](const StockProposal::Stock& sizes) { applyStockSize(sizes); };
    if (!m_pInteraction) {
        set(stock);
        return;
    }
    // The last lambda captures `stock` and `set` by reference, so it is valid only while this call
    // runs. `set` is handed over on its own for uses that come later.
    StockChangeUndo::recorded(*m_pInteraction, set, [&] { set(stock); });
}

// The one place where new sizes take effect, for a first change as well as for a recorded one. The
// fitting gets the stock before anything else, so the refreshes and the card check below run
// against the new stock and not the old one.
void CutterPathDesignArea::applyStockSize(const StockProposal::Stock& stock)
{
    m_pStockFitting->setStockSize(stock.length, stock.width, stock.height, stock.diameter,
                                  stock.shape);
    // The work system moved with the stock's corner and a centred
    // selection with the stock's centre: its readouts are stale.
    m_pHubEvents->refreshSelectionTexts();
    // The sizes are shown in two places, the stock page and the project summary, and both have to
    // be refreshed or they would disagree.
    ui->pageStockWgt->showStockSizes();
    ui->wgtCusProjectInfo->showStockSizes();
    // Every toolpath made on the old stock no longer holds.
    m_pStaleCards->check();
}
void CutterPathDesignArea::sltSelectAndSetAnchorMode(int nAnchorMode)
{
    m_pStockFitting->selectAllAndSetAnchorMode(nAnchorMode);
}
void CutterPathDesignArea::slt3DReliefSchemeAlign()
{
    m_pStockFitting->alignForReliefScheme();
}
void CutterPathDesignArea::sltQuickAlign3DModelsToStock(double topOffset)
{
    m_pStockFitting->alignModelsToStock(topOffset);
}
void CutterPathDesignArea::sltAutoscaleModelsToStock()
{
    m_pStockFitting->autoscaleModelsToStock();
}
void CutterPathDesignArea::sltQuickAlignStock()
{
    m_pStockFitting->alignSelectionToStock();
}
void CutterPathDesignArea::slt3DBasePosChanged(BasePosition3D position)
{
    m_pStockFitting->setBasePosition(position);
}
void CutterPathDesignArea::syncGizmoPositionFromSelection()
{
    m_pStockFitting->syncGizmoPositionFromSelection();
}
// Takes the sizes as arguments and, being const, applies nothing: scaling the models is a separate
// call to scaleAllModelsUniform with a ratio.
float CutterPathDesignArea::calcUniformStockScaleRatio(double length, double width, double height,
                                                       double diameter, StockShapeType shape) const
{
    return m_pStockFitting->uniformScaleRatio(length, width, height, diameter, shape);
}
void CutterPathDesignArea::scaleAllModelsUniform(float ratio)
{
    m_pStockFitting->scaleAllModelsUniform(ratio);
}
int CutterPathDesignArea::resolveStockZAnchorMode() const
{
    return m_pStockFitting->stockZAnchorMode();
}
void CutterPathDesignArea::quickAlignAllModelsAfterStockChange()
{
    m_pStockFitting->alignAllModelsAfterStockChange();
}
void CutterPathDesignArea::quickAlignGraphicsToStock(Graphics* entry)
{
    m_pStockFitting->alignEntryToStock(entry);
}
