/*
 * Leads the user page by page to one probing request. The three card slots narrow the choice in
 * turn and leave it in m_setupTool, m_currentTab and m_modeId; sltRunClicked reads these with the
 * input boxes and emits the request. Choosing a position also checks the spindle's tool against a
 * rule per machine model, and setApplyEnabled applies the same rule again on the last page.
 * Separately, recordStarting3DProbeXY has to run before a probing cycle and
 * result3DProbecomparison after it, so that the two origin offsets can be compared.
 */
#include "ui/jobsetup/Probe3DTaskManager.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/ConfirmWidget.h"
#include "ui/jobsetup/Probe3DTaskManagerForm.h"
#include "ui/jobsetup/ProbeGuidance.h"
#include "ui/jobsetup/ProbeSequencePlayer.h"
#include "widgets/ModalSeam.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <cmath>

namespace {

// How the probe is known and changed on each machine model.
struct ProbeToolRule
{
    int probeTool;
    ConfirmWidget::CurrentCommand whenLoaded;
    ConfirmWidget::CurrentCommand otherwise;
    bool manualLoad; // the user loads the probe by hand
};

ProbeToolRule probeToolRuleFor(int modelIndex, bool optionFlag)
{
    using C = ConfirmWidget;
    switch (modelIndex) {
    case 0:
    case 4:
    case 5:
        return {0, C::ProbeTool0Loaded, C::ChangeToProbeTool0, false};
    case 1:
        // Only this model looks at the flag: set, the machine changes tools itself; clear, the
        // user loads the probe by hand.
        return {9999, C::ProbeTool9999Loaded, C::ChangeToProbeTool9999, !optionFlag};
    case 2:
    case 3:
    case 6:
        return {9999, C::ProbeTool9999Loaded, C::ChangeToProbeTool9999, true};
    default:
        // A model the program does not know (or not known yet) changes
        // tools itself, with the probe as tool 9999.
        return {9999, C::ProbeTool9999Loaded, C::ChangeToProbeTool9999, false};
    }
}

// The modeId of each position card, 7 to 20.
int probePositionModeId(int cardId)
{
    // Indexed by the card less 7: card 9 takes entry 2 and gets mode 4, card 15 takes entry 8 and
    // gets mode 5.
    static const int modes[] = {1, 2, 4, 3, 1, 2, 4, 3, 5, 6, 4, 2, 3, 1};
    // 0 also stands for no position chosen, as sltWgt1Clicked sets it.
    if (cardId < 7 || cardId > 20)
        return 0;
    return modes[cardId - 7];
}

} // namespace

Probe3DTaskManager::Probe3DTaskManager(QWidget* parent)
    : QWidget(parent), ui(new Probe3DTaskManagerForm)
{
    ui->setupUi(this);
    // A QWidget subclass paints a style-sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    m_player = new ProbeSequencePlayer(ui->lbl4Picture, this);
    __initUI();
}

Probe3DTaskManager::~Probe3DTaskManager()
{
    delete ui;
}

void Probe3DTaskManager::__setupInputs()
{
    // The probing cycle sends each value as its absolute value: a negative
    // entry would run a different move than the one shown, so the inputs
    // take 0 to 999 only.
    struct Input
    {
        UnitDoubleSpinBox* box;
        int decimals;
        double value;
    };
    for (const Input& in :
         {Input{ui->edit4XStartOffset, 2, 20}, Input{ui->edit4YStartOffset, 2, 20},
          Input{ui->edit4SideProbingDepth, 2, 2}, Input{ui->double1ProbeDiameter, 3, 2}}) {
        in.box->setCustomUnit(QStringLiteral("mm"));
        in.box->setAllowNegative(false);
        in.box->setRange(0, 999);
        in.box->setDecimals(in.decimals);
        in.box->setValue(in.value);
    }
}

void Probe3DTaskManager::sltWgt0Clicked(int id)
{
    m_setupTool = 0;
    m_setupTool = id;
    switch (id) {
    case 0:
        __showProbeTypePage();
        ui->lbl1SelectProbeType->setText(tr("1/4 Select Probe Type"));
        ui->lbl2ProbingPosition->setText(tr("2/4 Probing Position"));
        ui->lbl3Preparation->setText(tr("3/4 Preparation"));
        ui->lbl4ProbingSequence->setText(tr("4/4 Probing sequence"));
        break;
    case 1:
        ui->lbl1SelectProbeType->setText(tr("1/4 Select Probe Type"));
        ui->lbl2ProbingPosition->setText(tr("2/4 Probing Position"));
        ui->lbl3Preparation->setText(tr("3/4 Preparation"));
        ui->lbl4ProbingSequence->setText(tr("4/4 Probing sequence"));
        // Moves no page itself: the probe type page opens only through the notice's sigConfirm.
        __showRodNotice();
        break;
    case 2:
        // A manual tool setting skips the probe type page and is fixed to the boss corner, so the
        // titles below count three steps, not four.
        sltWgt1Clicked(3);
        ui->lbl2ProbingPosition->setText(tr("1/3 Probing Position"));
        ui->lbl3Preparation->setText(tr("2/3 Preparation"));
        ui->lbl4ProbingSequence->setText(tr("3/3 Probing sequence"));
        break;
    default:
        break;
    }
}

void Probe3DTaskManager::__showRodNotice()
{
    // Built on first use and then kept, so the signal is connected once and one confirmation opens
    // the page once.
    if (!m_rodNotice) {
        m_rodNotice = new ConfirmWidget(this, QString());
        m_rodNotice->setTitle(tr("Tool Confirmation"));
        m_rodNotice->setConfirmText(tr("Confirm"));
        m_rodNotice->setText(tr("When probing with the 3D Probe Rod, the base plate must be made "
                                "of a conductive material."));
        connect(m_rodNotice, &ConfirmWidget::sigConfirm, this,
                &Probe3DTaskManager::__showProbeTypePage);
    }
    ModalSeam::execBox(*m_rodNotice, m_rodNotice->modalRecord());
}

void Probe3DTaskManager::sltWgt1Clicked(int id)
{
    m_currentTab = 0;
    // A position picked earlier may belong to another feature, so its mode is dropped until a new
    // card is clicked.
    m_modeId = 0;
    QWidget* group = nullptr;
    switch (id) {
    case 3:
        m_currentTab = 0;
        group = ui->wgt2FindBossCorner;
        break;
    case 4:
        m_currentTab = 1;
        group = ui->wgt2FindPocketCorner;
        break;
    case 5:
        m_currentTab = 2;
        group = ui->wgt2FindBossCenter;
        break;
    case 6:
        // Boss centre and pocket centre share tab 2, so in the run request only the mode can tell
        // them apart.
        m_currentTab = 2;
        group = ui->wgt2FindPocketCenter;
        break;
    default:
        break;
    }
    setCurrentPage(2);
    for (QWidget* g : {ui->wgt2FindBossCorner, ui->wgt2FindPocketCorner, ui->wgt2FindBossCenter,
                       ui->wgt2FindPocketCenter})
        g->hide();
    if (group)
        group->show();
}

void Probe3DTaskManager::__manualToolSettingCheck()
{
    // Set before the question, so the guidance is there when the preparation page opens; any
    // answer but the confirmation stays on the current page.
    __setGuidance(manualToolSettingGuidance());
    ConfirmWidget check(nullptr, tr("Confirm that the current spindle tool is a 3.175 mm diameter "
                                    "carbide rod. Click the button below only after verification. "
                                    "If not, install the carbide rod first."));
    check.setConfirmText(tr("Confirmed"));
    check.setTitle(tr("Tool Confirmation"));
    check.setCurrentCommand(ConfirmWidget::CarbideRodConfirmed);
    check.setModal(true);
    if (ModalSeam::execBox(check, check.modalRecord()) == ConfirmWidget::CarbideRodConfirmed)
        __showPreparationPage();
}

void Probe3DTaskManager::sltWgt2Clicked(int id)
{
    // The carbide rod has its own check and its run request carries no mode, so neither the mode
    // nor the probe tool rule applies.
    if (m_setupTool == 2) {
        __manualToolSettingCheck();
        return;
    }
    if (id >= 7 && id <= 20) {
        m_modeId = probePositionModeId(id);
        __setGuidance(probeGuidanceForPosition(id));
    }

    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    // Model 2 with tool 9999 loaded only asks for a confirmation; with tool 5 it asks the user to
    // load the probe. Model 0 with tool 5 announces an automatic change to tool 0.
    const ProbeToolRule rule = probeToolRuleFor(status.info.modelCode, status.info.modelFlagBit2);
    if (status.tool.toolNumber == rule.probeTool) {
        m_toolConfirm->setCurrentCommand(rule.whenLoaded);
        m_toolConfirm->setConfirmText(tr("Confirm && Continue"));
        m_toolConfirm->setTitle(tr("Tool Confirmation"));
        m_toolConfirm->setText(
            tr("Confirm that the current spindle tool is the 3D probe.Click the button below only "
               "after verification. If not, change to the 3D probe first."));
    } else if (rule.manualLoad) {
        m_toolConfirm->setCurrentCommand(ConfirmWidget::ChangeToProbeTool9999);
        m_toolConfirm->setTitle(tr("Info"));
        m_toolConfirm->setConfirmText(tr("Replaced && Continue"));
        m_toolConfirm->setText(
            tr("Please load the 3D probe first! \nThe 3D probing operation can only be performed "
               "after replacing the current tool with the 3D probe. \nYou can only view the "
               "probing parameters at this time."));
    } else {
        m_toolConfirm->setCurrentCommand(rule.otherwise);
        m_toolConfirm->setConfirmText(tr("Confirm && Continue"));
        m_toolConfirm->setTitle(tr("Info"));
        m_toolConfirm->setText(
            tr("3D probe will be changed automatically! \nAfter clicking \"OK\", the system will "
               "automatically execute the tool change procedure to replace the current tool with "
               "the 3D probe. \nPlease confirm that the 3D probe is correctly positioned in the "
               "tool holder before proceeding."));
    }

    const int r = ModalSeam::execBox(*m_toolConfirm, m_toolConfirm->modalRecord());
    // Only the two change commands send a request to the panel; when the probe is already loaded,
    // the answer just lets the wizard go on.
    if (r == ConfirmWidget::ChangeToProbeTool0)
        emit sigSetchangeTLO("e");
    else if (r == ConfirmWidget::ChangeToProbeTool9999)
        emit sigSetchangeTLO("d");
    else if (r == ConfirmWidget::Cancelled)
        m_toolConfirm->close();

    if (r != ConfirmWidget::Cancelled) {
        // The preparation page opens unless a recognised point was chosen and the move to it has
        // started.
        if (!__continuesFromRecognition() || !__startRecognitionMove(rule.probeTool))
            __showPreparationPage();
    }
    qDebug() << "## doneid = " << r;
}

void Probe3DTaskManager::sltBtnBack()
{
    const int page = __currentPage();
    // The caption and the animation belong to page 4 and must not run on behind another page.
    if (page == 4) {
        __stopSequenceCaption();
        m_player->stop();
    }
    if (__backFromRecognition())
        return;
    // Page 1 was skipped on the way in, so Back skips it too.
    if (m_setupTool == 2 && page == 2) {
        setCurrentPage(0);
        return;
    }
    setCurrentPage(page - 1);
}

void Probe3DTaskManager::sltBtnNext()
{
    const int page = __currentPage();
    if (page == 4) {
        sltConfirmShow();
        return;
    }
    setCurrentPage(page + 1);
}

void Probe3DTaskManager::sltConfirmShow()
{
    if (!m_runConfirm) {
        m_runConfirm = new ConfirmWidget(this, QString());
        connect(m_runConfirm, &ConfirmWidget::sigConfirm, this, &Probe3DTaskManager::sltRunClicked);
    }
    // Set at each call, as the box is kept while the setup tool may have changed since.
    if (m_setupTool == 2)
        m_runConfirm->setText(
            tr("Make sure the current spindle tool is the Carbide Rod.The machine will start "
               "probing immediately, and the detected corner position will overwrite the current "
               "work origin."));
    else
        m_runConfirm->setText(
            tr("Make sure the current spindle tool is the 3D probe. The machine will start probing "
               "immediately, and the detected corner position will overwrite the current work "
               "origin."));
    m_runConfirm->setConfirmText(tr("Confirm && Start"));
    ModalSeam::execBox(*m_runConfirm, m_runConfirm->modalRecord());
}

void Probe3DTaskManager::sltRunClicked()
{
    if (m_runConfirm)
        m_runConfirm->close();
    if (m_setupTool == 2) {
        qDebug() << "Manual Tool Setting!";
        // 3.175 is the rod diameter the user confirmed in __manualToolSettingCheck; the input
        // boxes are not read on this path.
        emit sigXYZProbe(9.0, 3.175, false);
        return;
    }
    emit sigSetDatas(m_currentTab, m_modeId, ui->edit4XStartOffset->getValue(),
                     ui->edit4YStartOffset->getValue(), ui->edit4SideProbingDepth->getValue(),
                     ui->double1ProbeDiameter->getValue());
}

void Probe3DTaskManager::setApplyEnabled()
{
    // On earlier pages the same button means Next and must not be locked by the tool check.
    if (__currentPage() != 4)
        return;
    if (m_setupTool == 2) {
        ui->btnMainNext->setEnabled(true);
        return;
    }
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    const ProbeToolRule rule = probeToolRuleFor(status.info.modelCode, status.info.modelFlagBit2);
    ui->btnMainNext->setEnabled(status.tool.toolNumber == rule.probeTool);
}

void Probe3DTaskManager::set3DProbing(const bool& running)
{
    m_3DProbing = running;
}

bool Probe3DTaskManager::get3DProbing() const
{
    return m_3DProbing;
}

void Probe3DTaskManager::recordStarting3DProbeXY(const bool& flag)
{
    m_recordFourAxis = flag;
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    // Machine less work position is the work origin in machine coordinates, wherever the spindle
    // stands. With machine x -100 and work x 20 the origin is at -120; an anchor 1 at -300 makes
    // the offset 180.
    m_workOriginOffsetX = (status.machinePos.x - status.workPos.x) - status.config.anchor1X;
    m_workOriginOffsetY = (status.machinePos.y - status.workPos.y) - status.config.anchor1Y;
    if (flag) {
        m_workOriginOffsetX -= status.config.rotationOffsetX;
        // Y is left out for a four-axis program, so a comparison after it answers 2, 3 or 4 only.
        m_workOriginOffsetY = 0;
        return;
    }
    qDebug() << "# record : m_workOriginOffsetX : " << m_workOriginOffsetX;
    qDebug() << "# record : m_workOriginOffsetY : " << m_workOriginOffsetY;
}

int Probe3DTaskManager::result3DProbecomparison()
{
    // Copied first, since recordStarting3DProbeXY overwrites the members. Afterwards they hold the
    // current offset, so a second call compares with this one, not with the start.
    const double keptX = m_workOriginOffsetX;
    const double keptY = m_workOriginOffsetY;
    qDebug() << "# comparison : workOriginOffsetX : " << keptX;
    qDebug() << "# comparison : workOriginOffsetY : " << keptY;
    recordStarting3DProbeXY(m_recordFourAxis);
    const double dX = std::fabs(m_workOriginOffsetX - keptX);
    const double dY = std::fabs(m_workOriginOffsetY - keptY);
    // Comparisons with a NaN are false, so without this test such an offset would pass as not
    // moved.
    if (std::isnan(dX) || std::isnan(dY))
        return 4;
    // Absorbs the rounding of the subtractions. From (180, 50) to (180, 52.5) dX is 0 and dY is
    // 2.5, which answers 1.
    constexpr double tolerance = 1e-9;
    const bool movedX = dX > tolerance;
    const bool movedY = dY > tolerance;
    if (movedX && movedY)
        return 0;
    if (movedY)
        return 1;
    if (movedX)
        return 2;
    return 3;
}
