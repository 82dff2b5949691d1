#pragma once
// The tangential cut dialog: the 2D contour dialog's form and rules under a
// class of its own, editing the tangential cut (kind 17) through the 2D
// contour's fields. Its panels are laid out as a 2D contour's, which they
// know; the operation keeps its own kind when it is written.

#include "ui/operations/BasePathWgt.h"

#include <memory>

class HoldingTabSection;
class PathLayerStrategyWidget;
class PathRampingStrategyWidget;

namespace Ui {
class TangentialCutPathWgt;
}

class TangentialCutPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit TangentialCutPathWgt(QWidget* parent = nullptr);
    ~TangentialCutPathWgt() override;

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

    std::unique_ptr<Ui::TangentialCutPathWgt> ui;
    // Declared after the form: it goes first, while its widgets still stand.
    std::unique_ptr<HoldingTabSection> tabs;
    bool tabsShown = false;
};
