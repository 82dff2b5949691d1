#pragma once
// The 3D contour dialog: the contour form (ContourPathWgt) with two strategy
// panels, the contour's own and the clearing one, of which the tool panel's
// "Pocket" option shows one; in pocket mode the tab section is hidden and
// its settings are kept. While the dialog is open the scene shows the
// operation's editing view (models ghosted, its selected meshes shown and
// selected, its tab meshes); closing restores the models, hides the
// operation's contour, selected and tab meshes and returns picking to whole
// models. The operation is marked as handed back to the list from an
// accepted apply until the user leaves.

#include "ui/operations/dialogs/ContourPathWgt.h"

#include <memory>

class PathStrategyWidget;

namespace Ui {
class Contour3DPathWgt;
}

class Contour3DPathWgt : public ContourPathWgt
{
    Q_OBJECT
public:
    // Works on the scene through `facade`, the facade of the page that
    // holds it.
    explicit Contour3DPathWgt(Interaction& facade, QWidget* parent = nullptr);
    ~Contour3DPathWgt() override;

    // Dissolves the operation's tab group in the scene; the next close
    // restores the scene.
    void deleteGroupSupport() override;

    bool isPocketMode() const { return pocketMode; }
    PathStrategyWidget* clearingStrategyPanel() const;

protected:
    QString kindTitle() const override { return tr("3D Contour"); }
    bool refusesNegativeTabSizes() const override { return false; }
    QString tipsTitle() const override { return tr("Tips"); }
    QString rampingQuestion() const override;
    bool canEdit(const Paths& operation) const override;
    void loading(Paths& operation) override;
    void loadContour(Paths& operation) override;
    bool spiralAllowedAgain() const override;
    void enterSceneView(Paths& operation) override;
    void leaveSceneView(Paths& operation) override;
    void storeKindFields(Paths& operation) override;
    void storeForCheck(Paths& probe) const override;
    void applied(int result) override;
    void leaving() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void pocketClicked(bool checked);
    void sltParallelClicked(bool isParallel);
    // The strategy panel the "Pocket" option shows.
    PathStrategyWidget* shownStrategy() const;

    std::unique_ptr<Ui::Contour3DPathWgt> ui;
    bool pocketMode = false;
    int supportGroupId = -1;
    bool loadingStrategy = false;
};
