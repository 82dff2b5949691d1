#pragma once
// The two-phase picking panel of 3D contour and chamfer operations: first
// the solids or faces the operation is about (the object phase), then,
// after the Design page has generated contour meshes from them, the
// contours the tool follows (the contour phase). Each phase runs through
// an embedded choose-objects button; the panel turns their reports into
// the popup contract's signals and writes the picks into the operation.
// The contour panel, the chamfer panel and the scheme chamfer panel are
// this one family with small differences, chosen by the variant.

#include "ui/objects/SelectObjectPopupBase.h"

class ChooseObjBtnWgt;
class QLabel;
class QPushButton;
class QRadioButton;

class ChooseObj3DPanel : public SelectObjectPopupBase
{
    Q_OBJECT

public:
    void setPathInfo(Paths* path) override;
    void setChooseObjList(const std::vector<std::string>& lstObjID, const int& nCount,
                          const bool& bEnd) override;
    void showAndStart(bool start) override;
    void forceFinish() override;
    bool isOpen() const override;
    bool containsWidget(const QWidget* w) const override;

    void forceFinishSelection() { forceFinish(); }
    // Fills the panel as setPathInfo does, from the values given.
    void setInitInfo(int chooseType, const std::vector<std::string>& modelList, int modelCount,
                     const std::vector<std::string>& selectedList, int selectedCount);
    bool isChoosingContour() const { return bChooseContour; }

protected:
    enum class Variant { Contour, Chamfer, ChamferScheme };

    ChooseObj3DPanel(Variant variant, QWidget* parent);

private slots:
    void on_btnClose_clicked();
    void on_btnGenerateContour_clicked();

private:
    void __buildForm();
    void __sltStartChooseObj(const std::vector<std::string>& ids);
    void __sltEndChooseObj();
    void __sltFacesListChanged();
    void __sltClearChooseObjs();
    void __sltStartChooseContour(const std::vector<std::string>& ids);
    void __sltEndChooseContour();
    void __sltClearChooseContour();
    void __beginContourChoose();
    void __syncObjBtnFromPath();
    bool __canCommitContourSelection() const;
    // Close and force-finish: commit the contour pick, else (chamfer panel)
    // the picked chamfer faces, else cancel.
    void __finishOrCancel();
    bool __canCommitChamferFaces() const;
    // The chamfer panel's faces clicked in the view and not yet confirmed.
    bool __chamferFacesBeingPicked() const;
    void __commitChamferFaces();
    void __cancelChooseDlg();
    void __setPathChooseModeFromUi();
    void __setRadiosEnabled(bool enabled);
    void __emptyContourChoice();
    bool __contoursShown() const;
    int __derivedChooseType() const;
    // The chamfer panel's word on the contour choice, from the operation.
    void __showContourHint();

    Variant variant;
    bool bChooseContour = false;
    Paths* pPathInfo = nullptr;

    QWidget* widget = nullptr;
    QWidget* widgetTitle = nullptr;
    QLabel* label = nullptr;
    QPushButton* btnClose = nullptr;
    // The solid and face choice of the contour and scheme panels; the
    // process and flat-edge choice (always flat edge) of the chamfer panel.
    QRadioButton* rbnSolid = nullptr;
    QRadioButton* rbnFace = nullptr;
    ChooseObjBtnWgt* wgtChooseObjBtn = nullptr;
    QPushButton* btnGenerateContour = nullptr;
    ChooseObjBtnWgt* wgtChooseContourBtn = nullptr;
    // The chamfer panel only: why "Select Contours" has nothing to choose,
    // or what to do with it.
    QLabel* lblContourHint = nullptr;
};
