#pragma once
// The stock, machine and material panel of the Design page: the machine and
// its spindle collets, the stock's material in three levels (category,
// material, stock size entry or "other"), its shape and sizes, the tailstock of
// a four-axis job, a quick alignment of the models to the stock and a file
// drop area. It edits the open project's record in place, except shape and
// sizes, which it announces by sigStockSizeChanged for the Design page to
// store and show; it never calls the scene. Main thread only.

#include "widgets/DragFileType.h"

#include "project/StockShapeType.h"

#include <QStringList>
#include <QWidget>

namespace Ui {
class ProjectBasicInfoWidget;
}

struct ProjectInfo;

class ProjectBasicInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectBasicInfoWidget(QWidget* parent = nullptr);
    ~ProjectBasicInfoWidget() override;

    // Fills the panel from the open project, giving it a machine, a material
    // and sizes where it has none.
    void updateUIInfo();
    // Shows the project's stock sizes and shape as they stand, sending
    // nothing (a size set elsewhere: the fit question's Apply, an undo).
    void showStockSizes();
    // Re-resolves the project's material choice against the reloaded lists.
    void refreshMaterialComboBoxes(bool emitSizeChange);
    void setEmbeddedMode(bool embedded);
    // Unfolds (true) or folds both sections.
    void expandWidget(const bool& expand);
    // The file kinds the drop area accepts.
    void setFilter(DragFileType kind);
    DragFileType dropFilter() const { return m_filter; }

signals:
    void sigStockSizeChanged(double dLength, double dWidth, double dHeight, double dDiameter,
                             StockShapeType emShapeType);
    void sigProjectDataModified();
    void sigSetAnchorMode(int nAnchorMode);
    void sig3DReliefSchemeAlign();
    void sigAutoscale();
    void sigFilterStrings(QStringList fileList);
    void sigcloseBtnCheckable(QString dlgName);

public slots:
    void sltBtnBlankUpFold(bool checked);
    void sltBtnDeviceUpFold(bool checked);
    void sltCmbMachineIndexChanged(int index);
    void sltvecDiameterChanged(bool checked);
    void sltChkSwitchTailstockToggled(bool checked);
    void sltRbTopCenterClicked();
    void sltRbCenterClicked();
    void sltRbBottomCenterClicked();
    void sltAutoscaleClicked();
    void sltBtnAlignClicked();
    void on_cmbShape_activated(int index);
    void on_btnImgSwap_clicked();
    void on_dspbLength_editingFinished();
    void on_dspbWidth_editingFinished();
    void on_dspbHeight_editingFinished();
    void on_dspbDiameter_editingFinished();
    void sltCloseWindow();
    void sltCmbMaterialIndexChanged(int index);
    void sltCmbMaterial_2IndexChanged(int index);
    void sltCmbMaterial_3IndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void __connectSignals();
    void __loadMaterialLevel1(bool force);
    void __loadMaterialLevel2(const QString& categoryId);
    void __loadMaterialLevel3(const QString& materialId);
    bool __applyMaterialDefaults(ProjectInfo& project);
    bool __applyMachineDefault(ProjectInfo& project);
    void __fillMaterialBoxes(ProjectInfo& project);
    void __showMaterialPicture(const QByteArray& picture);
    // The collet boxes ticked as the project's set-up codes say.
    void __showCollets(const ProjectInfo& project);
    void __updateShape(int shape);
    void __updateSizeUI(int shape);
    void __sizeEdited(double value, double stored);
    // Announces the typed stock, then __dropUnfittingSpec.
    void __emitStockSize();
    // A size entry that no longer describes the stock (resized or reshaped
    // by hand) gives way to "other", so the entry box and the program's
    // header name the stock as it is.
    void __dropUnfittingSpec();
    void __relayout();

    Ui::ProjectBasicInfoWidget* ui = nullptr;
    bool m_embedded = false;
    DragFileType m_filter = AllFiles;
};
