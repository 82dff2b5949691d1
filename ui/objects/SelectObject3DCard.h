#pragma once
// The object selection card: the popup a choose-objects button opens for
// every operation without a picking panel of its own. It shows the option
// panel of its card type (same diameter and depth for holes, same size for
// 2D pockets, chain selection, pocket-bounds options and the batch face
// buttons for pocket finishing) and an embedded choose-objects button, the
// executor, that runs the session with the Design page. The card relays
// the executor's session signals as the popup contract's.

#include "ui/objects/CurrentCard.h"
#include "ui/objects/SelectObjectPopupBase.h"

class ChooseObjBtnWgt;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

class SelectObject3DCard : public SelectObjectPopupBase
{
    Q_OBJECT

public:
    explicit SelectObject3DCard(QWidget* parent = nullptr);

    void setCardType(CurrentCard type);
    CurrentCard cardType() const { return emCardType; }
    CurrentCard displayCardType() const { return emDisplayType; }
    ChooseObjBtnWgt* chooseObjBtn() const { return widget_ChooseObj; }
    void setSameDiameter(bool on);
    void setSameDepth(bool on);
    bool getSameDiameter() const;
    bool getSameDepth() const;

    void setPathInfo(Paths* paths) override;
    void setChooseObjList(const std::vector<std::string>& objectIds, const int& count,
                          const bool& bEnd) override;
    void showAndStart(bool start) override;
    void forceFinish() override;
    bool isOpen() const override;
    bool containsWidget(const QWidget* w) const override;

signals:
    void sig_chkSwitch_3DFine_AutoSelectObj(bool checked);
    void sig_chkSwitch_3DThread_SameDiameter(bool checked);
    void sig_chkSwitch_3DThread_SameDepth(bool checked);
    void sigEnableMenuList(bool bEnable);
    void sigSelectionExplicitlyConfirmed(std::vector<std::string> objectIds, int objectCount);

public slots:
    void slt_btnClose_clicked();

private:
    void __initUI();
    void __initConnections();
    void __initExecutorConnections();
    void __updateHeight();
    void __visibleCard(CurrentCard display);
    bool __isPocketFinishingCard() const;
    bool __isPocketBoundsCard() const;
    bool __isPocketCustomCard() const;
    bool __isHoleCard() const;
    void __applyPocketFinishingAutoSelectConfig(bool on);
    void __setPocketFinishingActionsEnabled(bool enabled);
    void __onChainSwitchToggled(bool checked);
    void __onPocketBoundsOptionChanged(bool checked);
    void __onExecutorStart(const std::vector<std::string>& ids, int emChooseType);
    void __onExecutorEnd(bool bContour);
    void __emitChooseFinished();
    void __setTitle(const QString& title);
    void __buildForm();

    CurrentCard emCardType = CardObjects;
    CurrentCard emDisplayType = CardObjects;
    Paths* pPathInfo = nullptr;

    QVBoxLayout* verticalLayout = nullptr;
    QWidget* widgetTitle = nullptr;
    QLabel* label_title = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* widget_3D_Fine = nullptr;
    QCheckBox* chkSwitch_3DFine_AutoSelectObj = nullptr;
    QLabel* label_3DFine_AutoSelectObj = nullptr;
    QWidget* widget_PocketBoundsOptions = nullptr;
    QCheckBox* chkSwitch_PocketSameCenterZ = nullptr;
    QLabel* label_PocketSameCenterZ = nullptr;
    QCheckBox* chkSwitch_PocketSameBoundsSize = nullptr;
    QLabel* label_PocketSameBoundsSize = nullptr;
    QPushButton* btnSelectCurved = nullptr;
    QPushButton* btnSelectInclined = nullptr;
    QWidget* widget_3D_Thread = nullptr;
    QLabel* label_selectObject_3D_Thread = nullptr;
    QFrame* line_2 = nullptr;
    QCheckBox* chkSwitch_3DThread_Diameter = nullptr;
    QLabel* label_4 = nullptr;
    QCheckBox* chkSwitch_3DThread_Depth = nullptr;
    QLabel* label_5 = nullptr;
    QWidget* widget_3D_Drill = nullptr;
    QCheckBox* chkSwitch_3DDrill_Diameter = nullptr;
    QLabel* label_7 = nullptr;
    QCheckBox* chkSwitch_3DDrill_Depth = nullptr;
    QLabel* label_8 = nullptr;
    QWidget* widget_2 = nullptr;
    ChooseObjBtnWgt* widget_ChooseObj = nullptr;
};
