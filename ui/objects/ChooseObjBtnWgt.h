#pragma once
// The choose-objects button: a row of three buttons (choose, confirm,
// clear) through which the user chooses what one operation works on. An
// outer button (on an operation card, a scheme item card or a scheme page)
// owns a selection popup and writes the final choice into its operation;
// an inner button (inside a popup, setIsInDlg(true)) only reports the
// start, end and clearing of its session and shows the live count. The
// Design page names the button that receives the scene selection in
// sigStartChooseObj and reports back through setChooseObjList.
//
// Lifetime: the outer button owns its popup. The popup has no parent at
// first and becomes a child of the main window when it opens, so the
// button's destructor hides and disconnects it and deletes it through the
// event loop (the popup may be the sender of the call that destroys the
// button's card); a main window that goes first takes it along, which
// the guarded pointer notices.

#include "ui/objects/CurrentCard.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Paths;
class QPushButton;
class SelectObject3DCard;
class SelectObjectPopupBase;
// Same-2D group modes: 0 none, 1 equal circles, 2 equal circles,
// rectangles and boxes.
enum class Choose2DSameGroupMode : int;

class ChooseObjBtnWgt : public QWidget
{
    Q_OBJECT

public:
    explicit ChooseObjBtnWgt(QWidget* parent = nullptr);
    ~ChooseObjBtnWgt() override;

    // --- configuration ---
    void setPathInfo(Paths* path);
    Paths* getPathInfo() const { return pPathInfo; }
    void setChooseType(const CurrentCard& card);
    CurrentCard getChooseType() const { return emCurrentCard; }
    void setIsInDlg(const bool& inDlg);
    bool getIsInDlg() const { return nIsInDlg != 0; }
    void setIsShowChooseDlg(const bool& show);
    void setDefaultText(const QString& text);
    void setExternalChooseContextWidget(QWidget* widget);
    // Called whenever the list shown changes (a pick in the view, a clear,
    // an end): for a panel that words its hints on the count. Not a signal,
    // so the page's signal order stays the same.
    void setListChangedHook(std::function<void(int)> hook) { listChanged = std::move(hook); }
    void setSameDiameter(bool on);
    void setSameDepth(bool on);
    bool getSameDiameter() const;
    bool getSameDepth() const { return bSameDepth; }
    void setStepFaceAutoSelectMode(StepFaceAutoSelectMode mode);
    StepFaceAutoSelectMode getStepFaceAutoSelectMode() const { return emAutoSelectMode; }
    std::vector<std::string> getObjectIDList() const { return lstObjID; }
    int getObjCount() const { return nObjCount; }
    bool getIsEndChoose() const { return bIsEndChoose; }
    void setObjectIDList(const std::vector<std::string>& ids) { lstObjID = ids; }
    void setObjCount(int count) { nObjCount = count; }
    // The popup, null until one is needed (inner buttons never have one).
    SelectObjectPopupBase* popup() const;

    // --- same-group picking of the 2D scheme cards ---
    Choose2DSameGroupMode getSameGroupPickMode() const;
    bool supportsSameGroupPick() const;
    bool isAutoSelectSameGroupEnabled() const;

    // --- session control ---
    void startChoose();
    void startChooseObj(const int& emChooseType);
    void clearChoose();
    void commitSelectionFinish();
    void forceFinishSelection();

    // --- context tests ---
    bool isDialogOpen() const;
    bool isInsideOpenChoosePopup() const { return isDialogOpen(); }
    bool isSelectObjectCardOpen() const;
    bool isClickInsideChooseContext(const QWidget* w) const;

signals:
    void sigStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                           int emChooseType = 0);
    void sigEndChooseObj(bool bContour = false);
    void sigClearChooseObjs();
    void sigGenerateContour();
    void sigClearContour();
    void sigCloseChooseDlg();
    void sigEnableMenuList(bool bEnable);
    void sigSameDiameterChanged(bool checked);
    void sigSameDepthChanged(bool checked);
    void sigChooseResultCommitted(std::vector<std::string> lstObjID, int nCount);
    void sigSelectionExplicitlyConfirmed(std::vector<std::string> lstObjID, int nCount);

public slots:
    void setChooseObjList(const std::vector<std::string>& ids, const int& nCount, const bool& bEnd);
    void setChooseObjList(const std::vector<std::string>& ids, const int& nCount)
    {
        setChooseObjList(ids, nCount, false);
    }
    void on_btnChooseObj_clicked(bool checked);
    void on_btnImgOkObj_clicked();
    void on_btnImgDelObj_clicked();
    void sltChooseDlgFinished(const std::vector<std::string>& ids, int nCount);

private:
    void __updateButtonAppearance(int count, bool checked, bool ended);
    void __finishSelection(bool explicitConfirm);
    void __initPopup();
    void __connectPopupSignals();
    void __dropPopup();
    bool __shouldUsePopup() const { return nIsInDlg == 0; }
    bool __popupUsesEmbeddedExecutor() const;
    bool __popupReceivesLiveSelection() const;
    bool __is3DPopup() const;
    int __popupChooseType() const;
    SelectObject3DCard* __popupCard() const;
    SelectObject3DCard* __findOwnerCard() const;
    SelectObjectPopupBase* __findOwnerPopup() const;
    void __hidePopup();
    bool __externalContextVisible() const;

    QPushButton* btnChooseObj = nullptr;
    QPushButton* btnImgOkObj = nullptr;
    QPushButton* btnImgDelObj = nullptr;
    bool bIsEndChoose = true;
    int nIsInDlg = 0;
    QString strDefaultText;
    Paths* pPathInfo = nullptr;
    std::vector<std::string> lstObjID;
    int nObjCount = 0;
    std::function<void(int)> listChanged;
    QPointer<SelectObjectPopupBase> pPopup;
    CurrentCard emCurrentCard = CardUnset;
    bool bSameDiameter = false;
    bool bSameDepth = false;
    StepFaceAutoSelectMode emAutoSelectMode = AutoSelectNone;
    QPointer<QWidget> pExternalChooseContext;
};
