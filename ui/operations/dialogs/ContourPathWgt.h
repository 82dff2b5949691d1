#pragma once
// The base of the contour-form dialogs (2D contour, tangential cut, 3D
// contour): the shared panels, the layer and ramping panels, and the
// holding-tab section (HoldingTabSection). Calculate first ends the add-tab
// mode, then stores ramping, layers and the tab record. The operation's tab
// meshes are shown while the dialog is on screen: showing sets the shown
// flag, closing hides them when it is set and clears it.
//
// A dialog builds its own form, then hands its widgets over:
//
//   MyContourWgt::MyContourWgt(Interaction& facade, QWidget* parent)
//       : ContourPathWgt(PathType::X, facade, parent),
//         ui(std::make_unique<Ui::MyContourWgt>())
//   {
//       ui->setupUi(this);
//       adoptContourForm(contourFormOf(*ui, [this] { ui->retranslateUi(this); }));
//   }
//
// Texts the base shows (the spiral question, the tab captions) are
// translated in the context of the dialog's own class: the dialog gives the
// spiral texts through its own tr(), where the translation tool finds them.

#include "ui/operations/BasePathWgt.h"
#include "ui/operations/dialogs/HoldingTabSection.h"

#include <memory>

class Interaction;
class PathLayerStrategyWidget;
class PathRampingStrategyWidget;
class QLabel;

class ContourPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    ~ContourPathWgt() override;

    // The fixed texts: the tab section's start and the kind's title.
    void reset() override;
    void setPathInfo(Paths* path) override;
    // The next close hides the operation's tab meshes.
    void deleteGroupSupport() override;

    HoldingTabSection& tabSection() const { return *tabs; }
    PathLayerStrategyWidget* layerPanel() const { return layers; }
    PathRampingStrategyWidget* rampingPanel() const { return ramping; }

protected:
    struct ContourForm
    {
        Form base;
        HoldingTabSection::Widgets tabs;
        PathLayerStrategyWidget* layers = nullptr;
        PathRampingStrategyWidget* ramping = nullptr;
    };
    // The parts of a contour form with the 2D contour's object names.
    template <class Ui> static ContourForm contourFormOf(Ui& ui, std::function<void()> retranslate)
    {
        ContourForm parts;
        parts.base = baseFormOf(ui, std::move(retranslate));
        parts.tabs = HoldingTabSection::of(ui);
        parts.layers = ui.widget_LayerStrategy;
        parts.ramping = ui.widget_RamingStrategy;
        parts.base.strategy = ui.widget_Strategy;
        return parts;
    }
    template <class Ui> static Form baseFormOf(Ui& ui, std::function<void()> retranslate)
    {
        Form parts;
        parts.title = ui.widget_pathTitle;
        parts.calculate = ui.btnMainCalculate;
        parts.close = ui.pushButton_cancel;
        parts.depth = ui.widget_Depth;
        parts.safePosition = ui.widget_SafePosition;
        parts.tool = ui.widget_Tool;
        parts.retranslate = std::move(retranslate);
        return parts;
    }

    // The tabs are placed, and the scene shown, through `facade`, the
    // facade of the page that holds the dialog.
    ContourPathWgt(PathType type, Interaction& facade, QWidget* parent);
    Interaction& facade() const { return sceneFacade; }
    // The construction steps after the form is set up (BasePathWgt::adoptForm
    // with the tab section made first, as reset() needs it). Call once, at
    // the end of the constructor.
    void adoptContourForm(const ContourForm& parts);

    virtual QString kindTitle() const = 0;
    // Whether the tab section refuses negative widths, thicknesses and counts.
    virtual bool refusesNegativeTabSizes() const { return true; }
    // The kind's own steps of loading an operation, after the shared panels:
    // by default the layer and ramping panels ("Spiral" only without
    // ramping), then the tab section.
    virtual void loadContour(Paths& operation);
    // With ramping turned off: whether "Spiral" may be offered again.
    virtual bool spiralAllowedAgain() const { return true; }
    // The scene's editing view of the operation beyond its tab meshes, as
    // the dialog is shown and as it closes with the shown flag set.
    virtual void enterSceneView(Paths& /*operation*/) {}
    virtual void leaveSceneView(Paths& /*operation*/) {}

    void storeKindFields(Paths& operation) override;
    void applied(int result) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // A choice that excludes a spiral (ramping, or the parallel clearing)
    // made (`checked`) while the layers are spiral asks `question` first:
    // false when the answer is anything but Yes. Accepted, the layers go
    // equal-interval; a choice taken back offers "Spiral" again where
    // spiralAllowedAgain() allows it.
    bool applySpiralExclusion(bool checked, const QString& question);
    // The spiral question's title, and its question for ramping.
    virtual QString tipsTitle() const = 0;
    virtual QString rampingQuestion() const = 0;

private:
    void sltRampingChecked(bool checked);

    Interaction& sceneFacade;
    PathLayerStrategyWidget* layers = nullptr;
    PathRampingStrategyWidget* ramping = nullptr;
    QLabel* summaryLabel = nullptr;
    std::unique_ptr<HoldingTabSection> tabs;
};
