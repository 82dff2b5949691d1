#pragma once
// The 2D contour dialog: the shared panels, the layer and ramping panels,
// then the holding-tab section (HoldingTabSection). Loading places the
// automatic tabs of an operation that has none (hidden until shown);
// Calculate first ends the add-tab mode, then stores ramping, layers and
// the tab record; the tab meshes are shown while the dialog is.

#include "ui/operations/BasePathWgt.h"

#include <memory>

class HoldingTabSection;
class PathLayerStrategyWidget;
class PathRampingStrategyWidget;

namespace Ui {
class Contour2DPathWgt;
}

class Contour2DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Contour2DPathWgt(QWidget* parent = nullptr);
    ~Contour2DPathWgt() override;

    void reset() override;
    void setPathInfo(Paths* path) override;
    // The next close hides the operation's tab meshes.
    void deleteGroupSupport() override;

    HoldingTabSection& tabSection() const { return *tabs; }
    PathLayerStrategyWidget* layerPanel() const;
    PathRampingStrategyWidget* rampingPanel() const;

protected:
    bool canEdit(const Paths& operation) const override;
    void storeKindFields(Paths& operation) override;
    void applied(int result) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void sltRampingChecked(bool checked);

    std::unique_ptr<Ui::Contour2DPathWgt> ui;
    // Declared after the form: it goes first, while its widgets still stand.
    std::unique_ptr<HoldingTabSection> tabs;
    bool tabsShown = false;
};
