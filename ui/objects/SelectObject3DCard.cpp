#include "ui/objects/SelectObject3DCard.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "model/Paths.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/PopupPlacement.h"
#include "ui/objects/SelectObjectPopupFactory.h"
#include "ui/objects/StepFaceBatchSelection.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kCardTop = 86;

QCheckBox* makeSwitch(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedSize(34, 18);
    box->setText(QString());
    box->setChecked(false);
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QHBoxLayout* switchRow(QCheckBox* box, QLabel* label)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    row->addWidget(box);
    row->addWidget(label, 1);
    return row;
}

QVBoxLayout* panelLayout(QWidget* panel, const char* name)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(8);
    layout->setContentsMargins(16, 16, 16, 16);
    return layout;
}

QPushButton* makeBatchButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(32);
    button->setIcon(QIcon(QStringLiteral(":/images/ToolPath/btnChooseHaveObj.svg")));
    button->setIconSize(QSize(16, 16));
    button->setEnabled(false);
    return button;
}

void setCheckedSilently(QCheckBox* box, bool on)
{
    const QSignalBlocker blocker(box);
    box->setChecked(on);
}

} // namespace

SelectObject3DCard::SelectObject3DCard(QWidget* parent) : SelectObjectPopupBase(parent)
{
    __buildForm();
    __initUI();
    __initConnections();
    __initExecutorConnections();
    __updateHeight();
}

void SelectObject3DCard::__buildForm()
{
    setObjectName(QStringLiteral("SelectObject3DCard"));
    setMinimumWidth(292);
    setMaximumWidth(450);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    widgetTitle = new QWidget(this);
    widgetTitle->setObjectName(QStringLiteral("widgetTitle"));
    auto* titleLayout = new QHBoxLayout(widgetTitle);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    titleLayout->setContentsMargins(16, 16, 16, 6);
    label_title = makeLabel(widgetTitle, "label_title");
    label_title->setMaximumHeight(40);
    btnClose = new QPushButton(QStringLiteral("×"), widgetTitle);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setMinimumSize(28, 28);
    btnClose->setMaximumWidth(28);
    titleLayout->addWidget(label_title, 1);
    titleLayout->addWidget(btnClose);

    widget_3D_Fine = new QWidget(this);
    widget_3D_Fine->setObjectName(QStringLiteral("widget_3D_Fine"));
    widget_3D_Fine->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QVBoxLayout* fineLayout = panelLayout(widget_3D_Fine, "verticalLayout_2");
    chkSwitch_3DFine_AutoSelectObj = makeSwitch(widget_3D_Fine, "chkSwitch_3DFine_AutoSelectObj");
    label_3DFine_AutoSelectObj = makeLabel(widget_3D_Fine, "label_3DFine_AutoSelectObj",
                                           tr("Auto chain-select adjacent surfaces"));
    label_3DFine_AutoSelectObj->setMinimumHeight(18);
    label_3DFine_AutoSelectObj->setMaximumHeight(32);
    label_3DFine_AutoSelectObj->setWordWrap(false);
    fineLayout->addLayout(switchRow(chkSwitch_3DFine_AutoSelectObj, label_3DFine_AutoSelectObj));
    widget_PocketBoundsOptions = new QWidget(widget_3D_Fine);
    widget_PocketBoundsOptions->setObjectName(QStringLiteral("widget_PocketBoundsOptions"));
    auto* boundsLayout = new QVBoxLayout(widget_PocketBoundsOptions);
    boundsLayout->setObjectName(QStringLiteral("layout_PocketBoundsOptions"));
    boundsLayout->setSpacing(8);
    boundsLayout->setContentsMargins(0, 0, 0, 0);
    chkSwitch_PocketSameCenterZ =
        makeSwitch(widget_PocketBoundsOptions, "chkSwitch_PocketSameCenterZ");
    label_PocketSameCenterZ = makeLabel(widget_PocketBoundsOptions, "label_PocketSameCenterZ",
                                        tr("Auto-select same height"));
    label_PocketSameCenterZ->setWordWrap(true);
    chkSwitch_PocketSameBoundsSize =
        makeSwitch(widget_PocketBoundsOptions, "chkSwitch_PocketSameBoundsSize");
    label_PocketSameBoundsSize = makeLabel(widget_PocketBoundsOptions, "label_PocketSameBoundsSize",
                                           tr("Auto-select same size"));
    label_PocketSameBoundsSize->setWordWrap(true);
    boundsLayout->addLayout(switchRow(chkSwitch_PocketSameCenterZ, label_PocketSameCenterZ));
    boundsLayout->addLayout(switchRow(chkSwitch_PocketSameBoundsSize, label_PocketSameBoundsSize));
    fineLayout->addWidget(widget_PocketBoundsOptions);
    btnSelectCurved =
        makeBatchButton(widget_3D_Fine, "btnSelectCurved", tr("Select All Curved Surfaces"));
    btnSelectInclined =
        makeBatchButton(widget_3D_Fine, "btnSelectInclined", tr("Select All Inclined Surfaces"));
    fineLayout->addWidget(btnSelectCurved);
    fineLayout->addWidget(btnSelectInclined);

    widget_3D_Thread = new QWidget(this);
    widget_3D_Thread->setObjectName(QStringLiteral("widget_3D_Thread"));
    QVBoxLayout* threadLayout = panelLayout(widget_3D_Thread, "verticalLayout_9");
    label_selectObject_3D_Thread = makeLabel(widget_3D_Thread, "label_selectObject_3D_Thread");
    label_selectObject_3D_Thread->setFixedHeight(18);
    line_2 = new QFrame(widget_3D_Thread);
    line_2->setObjectName(QStringLiteral("line_2"));
    line_2->setFrameShape(QFrame::HLine);
    line_2->setFrameShadow(QFrame::Sunken);
    line_2->setFixedHeight(3);
    chkSwitch_3DThread_Diameter = makeSwitch(widget_3D_Thread, "chkSwitch_3DThread_Diameter");
    label_4 = makeLabel(widget_3D_Thread, "label_4");
    chkSwitch_3DThread_Depth = makeSwitch(widget_3D_Thread, "chkSwitch_3DThread_Depth");
    label_5 = makeLabel(widget_3D_Thread, "label_5", tr("Same Depth"));
    threadLayout->addWidget(label_selectObject_3D_Thread);
    threadLayout->addWidget(line_2);
    threadLayout->addLayout(switchRow(chkSwitch_3DThread_Diameter, label_4));
    threadLayout->addLayout(switchRow(chkSwitch_3DThread_Depth, label_5));

    widget_3D_Drill = new QWidget(this);
    widget_3D_Drill->setObjectName(QStringLiteral("widget_3D_Drill"));
    QVBoxLayout* drillLayout = panelLayout(widget_3D_Drill, "verticalLayout_13");
    chkSwitch_3DDrill_Diameter = makeSwitch(widget_3D_Drill, "chkSwitch_3DDrill_Diameter");
    label_7 = makeLabel(widget_3D_Drill, "label_7", tr("Same Diameter"));
    chkSwitch_3DDrill_Depth = makeSwitch(widget_3D_Drill, "chkSwitch_3DDrill_Depth");
    label_8 = makeLabel(widget_3D_Drill, "label_8", tr("Same Depth"));
    drillLayout->addLayout(switchRow(chkSwitch_3DDrill_Diameter, label_7));
    drillLayout->addLayout(switchRow(chkSwitch_3DDrill_Depth, label_8));

    widget_2 = new QWidget(this);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    QVBoxLayout* executorLayout = panelLayout(widget_2, "verticalLayout_27");
    widget_ChooseObj = new ChooseObjBtnWgt(widget_2);
    widget_ChooseObj->setObjectName(QStringLiteral("widget_ChooseObj"));
    executorLayout->addWidget(widget_ChooseObj);

    verticalLayout->addWidget(widgetTitle);
    verticalLayout->addWidget(widget_3D_Fine);
    verticalLayout->addWidget(widget_3D_Thread);
    verticalLayout->addWidget(widget_3D_Drill);
    verticalLayout->addWidget(widget_2);
}

void SelectObject3DCard::__initUI()
{
    setAttribute(Qt::WA_StyledBackground, true);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAutoFillBackground(true);
    __visibleCard(CardObjects);
    setCheckedSilently(chkSwitch_3DThread_Diameter, false);
    setCheckedSilently(chkSwitch_3DThread_Depth, false);
    const QString chainTip = tr("Same surface height, same horizontal position, and same feature.");
    chkSwitch_3DFine_AutoSelectObj->setToolTip(chainTip);
    label_3DFine_AutoSelectObj->setToolTip(chainTip);
    const QString heightTip = tr("Click a face to select faces at the same height.");
    chkSwitch_PocketSameCenterZ->setToolTip(heightTip);
    label_PocketSameCenterZ->setToolTip(heightTip);
    const QString sizeTip = tr("Click a face to select faces with the same bounding box size.");
    chkSwitch_PocketSameBoundsSize->setToolTip(sizeTip);
    label_PocketSameBoundsSize->setToolTip(sizeTip);
    __setPocketFinishingActionsEnabled(false);
    widget_ChooseObj->setIsInDlg(true);
    widget_ChooseObj->setDefaultText(tr("Select"));
    widget_ChooseObj->setChooseType(emCardType);
    widget_ChooseObj->hide();
}

void SelectObject3DCard::__initConnections()
{
    connect(btnClose, &QPushButton::clicked, this, &SelectObject3DCard::slt_btnClose_clicked);
    connect(chkSwitch_3DFine_AutoSelectObj, &QCheckBox::toggled, this, [this](bool checked) {
        emit sig_chkSwitch_3DFine_AutoSelectObj(checked);
        __onChainSwitchToggled(checked);
    });
    connect(chkSwitch_PocketSameCenterZ, &QCheckBox::toggled, this,
            &SelectObject3DCard::__onPocketBoundsOptionChanged);
    connect(chkSwitch_PocketSameBoundsSize, &QCheckBox::toggled, this,
            &SelectObject3DCard::__onPocketBoundsOptionChanged);
    connect(btnSelectCurved, &QPushButton::clicked, this, [this] {
        if (__isPocketFinishingCard())
            StepFaceBatchSelection::__selectStepFaces(StepFaceBatchSelection::__isCurvedStepFace);
    });
    connect(btnSelectInclined, &QPushButton::clicked, this, [this] {
        if (__isPocketFinishingCard())
            StepFaceBatchSelection::__selectStepFaces(StepFaceBatchSelection::__isInclinedStepFace);
    });
    for (QCheckBox* box : {chkSwitch_3DThread_Diameter, chkSwitch_3DDrill_Diameter})
        connect(box, &QCheckBox::toggled, this, [this](bool checked) {
            emit sig_chkSwitch_3DThread_SameDiameter(checked);
            widget_ChooseObj->setSameDiameter(checked);
        });
    for (QCheckBox* box : {chkSwitch_3DThread_Depth, chkSwitch_3DDrill_Depth})
        connect(box, &QCheckBox::toggled, this, [this](bool checked) {
            emit sig_chkSwitch_3DThread_SameDepth(checked);
            widget_ChooseObj->setSameDepth(checked);
        });
}

void SelectObject3DCard::__initExecutorConnections()
{
    connect(
        widget_ChooseObj, &ChooseObjBtnWgt::sigStartChooseObj, this,
        [this](std::vector<std::string> ids, QWidget*, int type) { __onExecutorStart(ids, type); });
    connect(widget_ChooseObj, &ChooseObjBtnWgt::sigEndChooseObj, this,
            &SelectObject3DCard::__onExecutorEnd);
    connect(widget_ChooseObj, &ChooseObjBtnWgt::sigSelectionExplicitlyConfirmed, this,
            &SelectObject3DCard::sigSelectionExplicitlyConfirmed);
    connect(widget_ChooseObj, &ChooseObjBtnWgt::sigClearChooseObjs, this, [this] {
        if (__isPocketFinishingCard())
            __setPocketFinishingActionsEnabled(false);
        emit sigClearChooseObj();
    });
    connect(widget_ChooseObj, &ChooseObjBtnWgt::sigEnableMenuList, this,
            &SelectObject3DCard::sigEnableMenuList);
}

void SelectObject3DCard::__updateHeight()
{
    setMaximumHeight(16777215);
    setMinimumHeight(0);
    verticalLayout->invalidate();
    verticalLayout->activate();
    setFixedHeight(verticalLayout->sizeHint().height() + verticalLayout->spacing() + 2);
}

bool SelectObject3DCard::__isPocketFinishingCard() const
{
    return emCardType == Card3DFine || emCardType == Card3DPocketFinishing ||
           emCardType == Card3DPocketCustom;
}

bool SelectObject3DCard::__isPocketBoundsCard() const
{
    return emCardType == Card3DPocketFinishing || emCardType == Card3DPocketCustom;
}

bool SelectObject3DCard::__isPocketCustomCard() const
{
    return emCardType == Card3DPocketCustom;
}

bool SelectObject3DCard::__isHoleCard() const
{
    return emCardType == Card3DThread || emCardType == Card3DDrill;
}

void SelectObject3DCard::setCardType(CurrentCard type)
{
    const CurrentCard display = SelectObjectPopupFactory::resolveDisplayCardType(type);
    if (type != emCardType) {
        setCheckedSilently(chkSwitch_PocketSameCenterZ, false);
        setCheckedSilently(chkSwitch_PocketSameBoundsSize, false);
    }
    emCardType = type;
    emDisplayType = display;
    __visibleCard(display);
    widget_ChooseObj->setChooseType(type);
    widget_ChooseObj->setStepFaceAutoSelectMode(__isHoleCard()              ? AutoSelectHoles
                                                : __isPocketFinishingCard() ? AutoSelectSimilar
                                                                            : AutoSelectNone);
    if (__isPocketFinishingCard()) {
        const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
        chkSwitch_3DFine_AutoSelectObj->setChecked(config.chainSelection &&
                                                   !config.featureSelection);
        __applyPocketFinishingAutoSelectConfig(chkSwitch_3DFine_AutoSelectObj->isChecked());
        __setPocketFinishingActionsEnabled(false);
    }
    __updateHeight();
}

void SelectObject3DCard::__visibleCard(CurrentCard display)
{
    widget_PocketBoundsOptions->setVisible(__isPocketBoundsCard());
    widget_3D_Fine->hide();
    widget_3D_Thread->hide();
    widget_3D_Drill->hide();
    label_selectObject_3D_Thread->setText(tr("Select hole objects"));
    label_4->setText(tr("Same diameter"));
    label_selectObject_3D_Thread->show();
    line_2->show();
    label_5->show();
    chkSwitch_3DThread_Depth->show();
    QString title = tr("Select Objects");
    switch (display) {
    case Card3DFine:
        widget_3D_Fine->show();
        label_3DFine_AutoSelectObj->setText(tr("Auto chain-select adjacent surfaces"));
        label_3DFine_AutoSelectObj->setWordWrap(false);
        btnSelectCurved->setText(tr("Select All Curved Surfaces"));
        btnSelectInclined->setText(tr("Select All Inclined Surfaces"));
        break;
    case Card3DThread:
        widget_3D_Thread->show();
        label_selectObject_3D_Thread->hide();
        line_2->hide();
        label_4->setText(tr("Same Diameter"));
        label_5->setText(tr("Same Depth"));
        break;
    case Card3DDrill:
        widget_3D_Drill->show();
        label_7->setText(tr("Same Diameter"));
        label_8->setText(tr("Same Depth"));
        break;
    case Card2DPocket:
        title = tr("2D Pocket");
        widget_3D_Thread->show();
        label_5->hide();
        chkSwitch_3DThread_Depth->hide();
        label_selectObject_3D_Thread->setText(tr("Select Objects"));
        label_4->setText(tr("Same size"));
        break;
    case Card2DThread:
    case Card2DDrill:
        title = display == Card2DThread ? tr("2D Thread") : tr("2D Drill");
        widget_3D_Thread->show();
        label_5->hide();
        chkSwitch_3DThread_Depth->hide();
        break;
    default:
        break;
    }
    __setTitle(title);
}

void SelectObject3DCard::__setTitle(const QString& title)
{
    label_title->setText(title);
}

void SelectObject3DCard::__applyPocketFinishingAutoSelectConfig(bool on)
{
    StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    config.chainSelection = on;
    config.featureSelection = false;
    config.chainWithinSeedHeight = on;
    bool sameHeight = false;
    bool sameSize = false;
    if (__isPocketBoundsCard() && !on) {
        sameHeight = chkSwitch_PocketSameCenterZ->isChecked();
        sameSize = chkSwitch_PocketSameBoundsSize->isChecked();
    }
    widget_ChooseObj->setProperty("tovrinPocketSameBoundsCenterZ", sameHeight);
    widget_ChooseObj->setProperty("tovrinPocketSameBoundsSize", sameSize);
    StepFaceSelection::setPocketBoundsChooseOptions(sameHeight, sameSize);
    widget_ChooseObj->setProperty("tovrinSchemePocketFinishing", __isPocketBoundsCard());
    StepFaceSelection::setPocketFinishingChooseContext(__isPocketBoundsCard());
    // The card's own choice for the length of the run: batch selections
    // drop faces hidden from above, while a single pick may still take one.
    config.useTopShading = true;
    config.allowTopShadedFaceSelection = true;
    if (on) {
        config.verticalAngleThreshold = 1.0;
        config.holeRadiusTolerance = 10.0;
        config.holeDepthTolerance = 10.0;
        config.featureHeightTolerance = 159.0;
        config.coneAngleThreshold = 1.0;
    }
}

void SelectObject3DCard::__setPocketFinishingActionsEnabled(bool enabled)
{
    btnSelectCurved->setEnabled(enabled);
    btnSelectInclined->setEnabled(enabled);
}

void SelectObject3DCard::__onChainSwitchToggled(bool checked)
{
    if (!__isPocketFinishingCard())
        return;
    if (checked) {
        setCheckedSilently(chkSwitch_PocketSameCenterZ, false);
        setCheckedSilently(chkSwitch_PocketSameBoundsSize, false);
    }
    __applyPocketFinishingAutoSelectConfig(checked);
}

void SelectObject3DCard::__onPocketBoundsOptionChanged(bool checked)
{
    if (!__isPocketBoundsCard())
        return;
    if (checked)
        setCheckedSilently(chkSwitch_3DFine_AutoSelectObj, false);
    __applyPocketFinishingAutoSelectConfig(chkSwitch_3DFine_AutoSelectObj->isChecked());
}

void SelectObject3DCard::setSameDiameter(bool on)
{
    setCheckedSilently(chkSwitch_3DThread_Diameter, on);
    setCheckedSilently(chkSwitch_3DDrill_Diameter, on);
    widget_ChooseObj->setSameDiameter(on);
}

void SelectObject3DCard::setSameDepth(bool on)
{
    setCheckedSilently(chkSwitch_3DThread_Depth, on);
    setCheckedSilently(chkSwitch_3DDrill_Depth, on);
    widget_ChooseObj->setSameDepth(on);
}

bool SelectObject3DCard::getSameDiameter() const
{
    return widget_ChooseObj->getSameDiameter();
}

bool SelectObject3DCard::getSameDepth() const
{
    return widget_ChooseObj->getSameDepth();
}

void SelectObject3DCard::setPathInfo(Paths* paths)
{
    pPathInfo = paths;
    widget_ChooseObj->setPathInfo(paths);
}

void SelectObject3DCard::setChooseObjList(const std::vector<std::string>& objectIds,
                                          const int& count, const bool& bEnd)
{
    widget_ChooseObj->setChooseObjList(objectIds, count, bEnd);
}

void SelectObject3DCard::showAndStart(bool start)
{
    placePopupInActiveMainWindow(this, kCardTop);
    widget_ChooseObj->show();
    if (__isPocketFinishingCard())
        __setPocketFinishingActionsEnabled(false);
    show();
    __updateHeight();
    if (!start)
        return;
    if (__isPocketFinishingCard() || __isHoleCard()) {
        widget_ChooseObj->startChooseObj(1);
        if (__isPocketCustomCard() && pPathInfo && pPathInfo->getType() == PathType::Pocket3D) {
            const Paths::FaceSelectionMap faces = pPathInfo->getStepMeshFaceSelectionMap();
            if (!faces.empty())
                StepFaceSelection::restoreStepFaceSelectionMapToScene(faces);
        }
        return;
    }
    widget_ChooseObj->startChoose();
}

void SelectObject3DCard::__onExecutorStart(const std::vector<std::string>& ids, int emChooseType)
{
    const int chooseType = __isPocketFinishingCard() || __isHoleCard() ? 1 : emChooseType;
    if (__isPocketFinishingCard()) {
        __applyPocketFinishingAutoSelectConfig(chkSwitch_3DFine_AutoSelectObj->isChecked());
        __setPocketFinishingActionsEnabled(true);
    }
    emit sigStartChooseObj(ids, widget_ChooseObj, chooseType);
}

void SelectObject3DCard::__onExecutorEnd(bool bContour)
{
    if (__isPocketFinishingCard())
        __setPocketFinishingActionsEnabled(false);
    if (__isPocketCustomCard()) {
        widget_ChooseObj->hide();
        hide();
        emit sigEndChooseObj(bContour);
    } else {
        emit sigEndChooseObj(bContour);
        widget_ChooseObj->hide();
        hide();
    }
    __emitChooseFinished();
}

void SelectObject3DCard::forceFinish()
{
    const bool wasVisible = isVisible();
    if (!widget_ChooseObj->getIsEndChoose())
        widget_ChooseObj->commitSelectionFinish();
    widget_ChooseObj->hide();
    if (__isPocketFinishingCard())
        __setPocketFinishingActionsEnabled(false);
    if (wasVisible && isVisible()) {
        hide();
        __emitChooseFinished();
    }
}

void SelectObject3DCard::__emitChooseFinished()
{
    emit sigChooseFinished(widget_ChooseObj->getObjectIDList(), widget_ChooseObj->getObjCount());
}

bool SelectObject3DCard::isOpen() const
{
    return isVisible();
}

bool SelectObject3DCard::containsWidget(const QWidget* w) const
{
    return w && (w == this || isAncestorOf(w));
}

void SelectObject3DCard::slt_btnClose_clicked()
{
    forceFinish();
}
