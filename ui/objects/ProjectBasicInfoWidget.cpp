/*
 * Edits the open project's stock, machine and collets. Choices of machine, collet, tailstock and
 * material are written straight into the project, while edited sizes and shapes leave as
 * sigStockSizeChanged and are expected back in the project when that signal returns. Filling the
 * controls from the project runs the other way, with their signals blocked so that showing a value
 * isn't taken for an edit. The three material boxes form a cascade in which each level decides the
 * entries of the next. Slots that change something end in sigProjectDataModified, which marks the
 * project as changed.
 */
#include "ui/objects/ProjectBasicInfoWidget.h"

#include "library/MaterialDataCtrl.h"
#include "project/ProjectManager.h"
#include "ui/objects/StockMaterialChoice.h"
#include "ui/objects/StockPanelSummaries.h"

#include "ui_ProjectBasicInfoWidget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyleOption>

#include <cmath>
#include <memory>
#include <vector>

namespace {

namespace choice = StockMaterialChoice;

// Sizes closer together than this count as equal, so a rounding difference isn't taken for an
// edit.
constexpr double kSizeTolerance = 1e-9;
constexpr int kColletCount = 5;

// The code doubles as the position in kCollets and in the lists of boxes: updateUIInfo looks up
// kCollets[code] and __showCollets ticks box number code. A new collet therefore needs the next
// code, the same position in each list of boxes, and a higher kColletCount.
struct Collet
{
    int code;
    double diameter;
};
// The collets by box, in the form's order.
constexpr Collet kCollets[kColletCount] = {{0, 3.0}, {1, 3.175}, {2, 4.0}, {3, 6.0}, {4, 6.35}};

// Fetched again on each use and returned by reference, so an assignment through it changes the
// project itself.
ProjectInfo& openProject()
{
    return ProjectManager::getInstance().getProjectInfo();
}

MaterialDataCtrl& lists()
{
    return *MaterialDataCtrl::getInstance();
}

QPixmap scaledInto(const QPixmap& picture, const QSize& size)
{
    // Scaling a null pixmap makes Qt print a warning; handing it back as it is simply leaves the
    // label without a picture.
    if (picture.isNull())
        return picture;
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Any shape other than Square gets the second picture.
QString rodPicture(int shape)
{
    return shape == Square ? QStringLiteral(":/images/rough-4axis-1.png")
                           : QStringLiteral(":/images/rough-4axis-2.png");
}

// Selects the first entry whose data is `data`; `fallback` when none has it.
void selectByData(QComboBox* box, const QString& data, int fallback)
{
    const int found = box->findData(data);
    box->setCurrentIndex(found >= 0 ? found : fallback);
}

} // namespace

ProjectBasicInfoWidget::ProjectBasicInfoWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::ProjectBasicInfoWidget)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->label_stockInfo->hide();
    ui->label_deviceInfo->hide();
    // The fold buttons are ticked before __connectSignals, so their slots, which read the project,
    // don't run during construction.
    ui->btnBlankUpFold->setChecked(true);
    ui->btnDeviceUpFold->setChecked(true);
    ui->btnBlankUpFold->setIcon(QIcon(QStringLiteral(":/images/btnUpFoldArrow.svg")));
    ui->btnDeviceUpFold->setIcon(QIcon(QStringLiteral(":/images/btnUpFoldArrow.svg")));
    for (UnitDoubleSpinBox* box : {ui->dspbLength, ui->dspbWidth, ui->dspbDiameter})
        box->setRange(1.0, 500.0);
    ui->dspbHeight->setRange(0.5, 500.0);
    ui->cmbDiameter->hide();
    // The swap column: an arrow each way around the button that swaps.
    ui->lblUp->setPixmap(QIcon(QStringLiteral(":/images/Basic/moveUp.svg")).pixmap(20, 20));
    ui->lblDown->setPixmap(QIcon(QStringLiteral(":/images/Basic/moveDown.svg")).pixmap(20, 20));
    ui->lblUp->setAlignment(Qt::AlignCenter);
    ui->lblDown->setAlignment(Qt::AlignCenter);
    ui->btnImgSwap->setIcon(QIcon(QStringLiteral(":/images/Basic/swapSides.svg")));
    ui->btnImgSwap->setToolTip(tr("Swap length and width"));
    ui->label_addPicture->setPixmap(
        QIcon(QStringLiteral(":/images/Basic/btnImportImg.svg")).pixmap(32, 32));
    ui->label_lineFirst->setAlignment(Qt::AlignHCenter);
    ui->label_lineSecond->setAlignment(Qt::AlignHCenter);
    ui->label_lineFirst->setText(tr("Click to load or drag and drop the model file"));
    ui->label_lineSecond->setText(tr("Select one or more files"));
    __connectSignals();
    // The same order as kCollets, because one index serves both in the loop below.
    const std::vector<QCheckBox*> boxes = {ui->ck_3mm, ui->ck_3_175mm, ui->ck_4mm, ui->ck_6mm,
                                           ui->ck_6_35mm};
    for (int i = 0; i < kColletCount; ++i) {
        // The two properties let a single slot serve the five boxes: it reads code and diameter
        // from whichever box was clicked.
        boxes[i]->setProperty("diameterEnum", kCollets[i].code);
        boxes[i]->setProperty("diameterValue", kCollets[i].diameter);
    }
    // The collet boxes are connected through clicked, which setChecked doesn't emit, so this first
    // tick isn't written into the project.
    ui->ck_3_175mm->setChecked(true);
    // Disabled, so the user can't take this collet away; its tick still follows the project
    // through __showCollets.
    ui->ck_3_175mm->setEnabled(false);
    // Connected through clicked as well, so no anchor mode is sent here.
    ui->rbCenter->setChecked(true);
}

ProjectBasicInfoWidget::~ProjectBasicInfoWidget()
{
    delete ui;
}

void ProjectBasicInfoWidget::__connectSignals()
{
    connect(ui->btnBlankUpFold, &QPushButton::toggled, this,
            &ProjectBasicInfoWidget::sltBtnBlankUpFold);
    connect(ui->btnDeviceUpFold, &QPushButton::toggled, this,
            &ProjectBasicInfoWidget::sltBtnDeviceUpFold);
    connect(ui->addFileWgt, &CustomFileDragWidget::sigFilterStrings, this,
            &ProjectBasicInfoWidget::sigFilterStrings);
    // QComboBox may offer currentIndexChanged with more than one argument type; this picks the one
    // that carries the index.
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ui->cmbMachine, indexChanged, this, &ProjectBasicInfoWidget::sltCmbMachineIndexChanged);
    connect(ui->cmbMaterial, indexChanged, this,
            &ProjectBasicInfoWidget::sltCmbMaterialIndexChanged);
    connect(ui->cmbMaterial_2, indexChanged, this,
            &ProjectBasicInfoWidget::sltCmbMaterial_2IndexChanged);
    connect(ui->cmbMaterial_3, indexChanged, this,
            &ProjectBasicInfoWidget::sltCmbMaterial_3IndexChanged);
    for (QCheckBox* box : {ui->ck_3mm, ui->ck_3_175mm, ui->ck_4mm, ui->ck_6mm, ui->ck_6_35mm})
        connect(box, &QCheckBox::clicked, this, &ProjectBasicInfoWidget::sltvecDiameterChanged);
    // toggled fires on setChecked too, so updateUIInfo has to block this box when it shows the
    // project's value.
    connect(ui->chkSwitch_tailstock, &QCheckBox::toggled, this,
            &ProjectBasicInfoWidget::sltChkSwitchTailstockToggled);
    // Because of this connection, slots only need to emit sigProjectDataModified to have the
    // project marked as changed.
    connect(this, &ProjectBasicInfoWidget::sigProjectDataModified, this,
            [] { ProjectManager::getInstance().setIsProjectChanged(true); });
    connect(ui->rbTopCenter, &QRadioButton::clicked, this,
            &ProjectBasicInfoWidget::sltRbTopCenterClicked);
    connect(ui->rbCenter, &QRadioButton::clicked, this,
            &ProjectBasicInfoWidget::sltRbCenterClicked);
    connect(ui->rbBottomCenter, &QRadioButton::clicked, this,
            &ProjectBasicInfoWidget::sltRbBottomCenterClicked);
    connect(ui->autoscaleButton, &QRadioButton::clicked, this,
            &ProjectBasicInfoWidget::sltAutoscaleClicked);
    connect(ui->btnAlign, &QPushButton::clicked, this, &ProjectBasicInfoWidget::sltBtnAlignClicked);
    // cmbShape, btnImgSwap and the four spin boxes reach their on_... slots
    // by name (setupUi).
}

void ProjectBasicInfoWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // Lets style-sheet backgrounds apply to this plain widget.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ProjectBasicInfoWidget::closeEvent(QCloseEvent* event)
{
    emit sigcloseBtnCheckable(QStringLiteral("DesignWgt"));
    QWidget::closeEvent(event);
}

void ProjectBasicInfoWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A card's remedy may have ticked a collet while the panel was hidden.
    __showCollets(openProject());
}

// Ticks exactly the boxes whose codes the project lists. Here the box's position is its code, so
// the order must match kCollets.
void ProjectBasicInfoWidget::__showCollets(const ProjectInfo& project)
{
    const std::vector<QCheckBox*> collets = {ui->ck_3mm, ui->ck_3_175mm, ui->ck_4mm, ui->ck_6mm,
                                             ui->ck_6_35mm};
    for (int code = 0; code < static_cast<int>(collets.size()); ++code) {
        const QSignalBlocker blocker(collets[code]);
        collets[code]->setChecked(project.vecClamDiameter.contains(code));
    }
}

void ProjectBasicInfoWidget::__relayout()
{
    // activate() redoes the layout at once instead of waiting for the event loop, so the panel has
    // its new arrangement when this returns.
    if (layout())
        layout()->activate();
    update();
}

// --- Folding

void ProjectBasicInfoWidget::sltBtnBlankUpFold(bool checked)
{
    ui->widgetWorkblank->setVisible(checked);
    ui->btnBlankUpFold->setIcon(QIcon(checked
                                          ? QStringLiteral(":/images/btnUpFoldArrow.svg")
                                          : QStringLiteral(":/images/btnUpFoldRightArrow.svg")));
    // The summary is written at the moment of folding and doesn't follow later changes by itself;
    // showStockSizes calls this slot again for a folded section.
    if (checked) {
        ui->label_stockInfo->hide();
    } else {
        const QStringList levels = {ui->cmbMaterial->currentText(),
                                    ui->cmbMaterial_2->currentText(),
                                    ui->cmbMaterial_3->currentText()};
        // The shape comes from the project, and whatever isn't RoundBar is summed up as a block,
        // while the sizes come from the boxes.
        const StockShapeType shape = openProject().stStockInfo.StockShape;
        ui->label_stockInfo->setText(StockPanelSummaries::stock(
            levels, ui->cmbShape->currentText(), shape == RoundBar ? RoundBar : Square,
            ui->dspbLength->getValue(), ui->dspbWidth->getValue(), ui->dspbHeight->getValue(),
            ui->dspbDiameter->getValue()));
        ui->label_stockInfo->show();
    }
    __relayout();
}

void ProjectBasicInfoWidget::sltBtnDeviceUpFold(bool checked)
{
    ui->widget_DeviceInfo->setVisible(checked);
    ui->btnDeviceUpFold->setIcon(QIcon(checked
                                           ? QStringLiteral(":/images/btnUpFoldArrow.svg")
                                           : QStringLiteral(":/images/btnUpFoldRightArrow.svg")));
    if (checked) {
        ui->label_deviceInfo->hide();
    } else {
        QList<QString> collets;
        for (QCheckBox* box : {ui->ck_3mm, ui->ck_3_175mm, ui->ck_4mm, ui->ck_6mm, ui->ck_6_35mm})
            if (box->isChecked())
                collets << box->text();
        // Takes the labels of the ticked boxes along with the total number of collets.
        ui->label_deviceInfo->setText(
            StockPanelSummaries::device(ui->cmbMachine->currentText(), collets, kColletCount));
        ui->label_deviceInfo->show();
    }
    __relayout();
}

void ProjectBasicInfoWidget::expandWidget(const bool& expand)
{
    // The fold slots run only if the button's state really changes; asking for the state it
    // already has does nothing.
    ui->btnBlankUpFold->setChecked(expand);
    ui->btnDeviceUpFold->setChecked(expand);
}

// --- Machine, collets, tailstock

void ProjectBasicInfoWidget::sltCmbMachineIndexChanged(int index)
{
    ProjectInfo& project = openProject();
    const std::optional<cam_MachineInfo> machine =
        choice::machineForEntry(lists().getLstMachine(), index);
    if (!machine) {
        // No record for this entry: the box goes back to the project's.
        const QSignalBlocker blocker(ui->cmbMachine);
        // Blocked so that putting the old entry back doesn't call this slot again.
        ui->cmbMachine->setCurrentIndex(project.emMachineType);
        return;
    }
    // The machine record and its entry number are stored together; updateUIInfo later selects the
    // box entry by that number.
    project.machine = *machine;
    project.emMachineType = index;
    emit sigProjectDataModified();
}

void ProjectBasicInfoWidget::sltvecDiameterChanged(bool checked)
{
    // The clicked box is known only through sender(), so a direct call does nothing.
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    ProjectInfo& project = openProject();
    const int code = box->property("diameterEnum").toInt();
    const double diameter = box->property("diameterValue").toDouble();
    qDebug() << "collet" << diameter << (checked ? "on" : "off");
    // The project holds the collets twice, as codes and as diameters, and both lists have to
    // change together. The 6 mm box adds code 3 and diameter 6.0; unticking removes both. The
    // contains tests keep duplicates out.
    if (checked) {
        if (!project.vecClamDiameter.contains(code))
            project.vecClamDiameter.append(code);
        // Comparing doubles exactly works here because the box property and the list updateUIInfo
        // rebuilds both take their values from kCollets.
        if (!project.lstClamDiameter.contains(diameter))
            project.lstClamDiameter.append(diameter);
    } else {
        project.vecClamDiameter.removeAll(code);
        project.lstClamDiameter.removeAll(diameter);
    }
    emit sigProjectDataModified();
}

void ProjectBasicInfoWidget::sltChkSwitchTailstockToggled(bool checked)
{
    openProject().SchemeInfo4DRelief.bEnableTailstock = checked;
    emit sigProjectDataModified();
}

// --- Shape and sizes

void ProjectBasicInfoWidget::__emitStockSize()
{
    // Sends the sizes as the boxes show them and stores nothing itself. The fit test that follows
    // reads the project's stock, so the receiver has to have stored the sizes before the emit
    // returns, which a direct connection does. The box index is cast to the shape, so the entries
    // must stand in the order of StockShapeType.
    emit sigStockSizeChanged(ui->dspbLength->getValue(), ui->dspbWidth->getValue(),
                             ui->dspbHeight->getValue(), ui->dspbDiameter->getValue(),
                             StockShapeType(ui->cmbShape->currentIndex()));
    __dropUnfittingSpec();
}

// Keeps the rule that a catalogue size is named only while the stock matches it. Otherwise the
// spec becomes "other", and the sizes stay as they are.
void ProjectBasicInfoWidget::__dropUnfittingSpec()
{
    StockInfo& stock = openProject().stStockInfo;
    if (choice::specFitsStock(stock.materialspec, stock))
        return;
    stock.materialspec = choice::otherSpec();
    // Without the blocker, the change of entry would run the size slot and report a second
    // modification.
    const QSignalBlocker blocker(ui->cmbMaterial_3);
    ui->cmbMaterial_3->setCurrentIndex(ui->cmbMaterial_3->findData(choice::kOtherSpecId));
}

// activated comes from the user's choice and not from setCurrentIndex, so filling the box never
// lands here. On a real change the sizes are carried over: a rod 35 across becomes a block 35 wide
// and 35 high, and a block 80 wide and 10 high becomes a rod 10 across. Choosing the current shape
// again leaves the sizes alone.
void ProjectBasicInfoWidget::on_cmbShape_activated(int index)
{
    if (index != openProject().stStockInfo.StockShape) {
        if (index == Square) {
            ui->dspbWidth->setValue(ui->dspbDiameter->getValue());
            ui->dspbHeight->setValue(ui->dspbDiameter->getValue());
        } else if (index == RoundBar) {
            ui->dspbDiameter->setValue(ui->dspbHeight->getValue());
        }
    }
    // Comes after the sizes are carried over, because __updateShape sends what the boxes hold.
    __updateShape(index);
}

// Redraws the size rows in any case, but reports only a shape that differs from the project's.
// Callers that pass the project's own shape thus get a redraw without signals.
void ProjectBasicInfoWidget::__updateShape(int shape)
{
    __updateSizeUI(shape);
    if (shape == openProject().stStockInfo.StockShape)
        return;
    emit sigStockSizeChanged(ui->dspbLength->getValue(), ui->dspbWidth->getValue(),
                             ui->dspbHeight->getValue(), ui->dspbDiameter->getValue(),
                             StockShapeType(shape));
    __dropUnfittingSpec();
    emit sigProjectDataModified();
}

// Touches the display only, neither project nor signals. A block shows width and height, any other
// shape shows the diameter, and the length row stays with a different label.
void ProjectBasicInfoWidget::__updateSizeUI(int shape)
{
    const bool block = shape == Square;
    ui->widget_up_down->setVisible(block);
    ui->lblLength->setText(block ? tr("Length (X)") : tr("Length (L)"));
    ui->widget_dspbWidth->setVisible(block);
    ui->widget_dspbHeight->setVisible(block);
    ui->widget_dspbDiameter->setVisible(!block);
    ui->lblRoughcast->setPixmap(scaledInto(QPixmap(rodPicture(shape)), ui->lblRoughcast->size()));
    ui->lblRoughcast->setScaledContents(true);
    __relayout();
}

// editingFinished also comes when a box merely loses focus. Comparing with the project's value
// filters that out: 100 against a stored 100 does nothing, while 100.5 is sent and marks the
// project as changed.
void ProjectBasicInfoWidget::__sizeEdited(double value, double stored)
{
    if (std::abs(value - stored) < kSizeTolerance)
        return;
    __emitStockSize();
    emit sigProjectDataModified();
}

void ProjectBasicInfoWidget::on_dspbLength_editingFinished()
{
    __sizeEdited(ui->dspbLength->getValue(), openProject().stStockInfo.length);
}

void ProjectBasicInfoWidget::on_dspbWidth_editingFinished()
{
    __sizeEdited(ui->dspbWidth->getValue(), openProject().stStockInfo.width);
}

void ProjectBasicInfoWidget::on_dspbHeight_editingFinished()
{
    __sizeEdited(ui->dspbHeight->getValue(), openProject().stStockInfo.height);
}

void ProjectBasicInfoWidget::on_dspbDiameter_editingFinished()
{
    __sizeEdited(ui->dspbDiameter->getValue(), openProject().stStockInfo.diameter);
}

// Reads both values before writing either, then reports once for the pair, so a receiver sees 200
// x 100 become 100 x 200 and no half-swapped size. Equal values end early and leave the project
// unmarked.
void ProjectBasicInfoWidget::on_btnImgSwap_clicked()
{
    const double length = ui->dspbLength->getValue();
    const double width = ui->dspbWidth->getValue();
    if (length == width)
        return;
    ui->dspbLength->setValue(width);
    ui->dspbWidth->setValue(length);
    __emitStockSize();
    emit sigProjectDataModified();
}

// --- Quick align

void ProjectBasicInfoWidget::sltRbTopCenterClicked()
{
    // The mode numbers must agree with those sltBtnAlignClicked sends for the same radio buttons.
    emit sigSetAnchorMode(5);
}

void ProjectBasicInfoWidget::sltRbCenterClicked()
{
    emit sigSetAnchorMode(0);
}

void ProjectBasicInfoWidget::sltRbBottomCenterClicked()
{
    emit sigSetAnchorMode(10);
}

void ProjectBasicInfoWidget::sltAutoscaleClicked()
{
    // Uses the same mode as the centre choice; the scaling itself is asked for only when the align
    // button is pressed.
    emit sigSetAnchorMode(0);
}

// Sends the mode again before the request, so the receiver has the mode of the ticked button when
// it aligns. The autoscale choice ends in its own request and skips the align signal.
void ProjectBasicInfoWidget::sltBtnAlignClicked()
{
    if (ui->rbTopCenter->isChecked()) {
        emit sigSetAnchorMode(5);
    } else if (ui->rbCenter->isChecked()) {
        emit sigSetAnchorMode(0);
    } else if (ui->rbBottomCenter->isChecked()) {
        emit sigSetAnchorMode(10);
    } else if (ui->autoscaleButton->isChecked()) {
        emit sigSetAnchorMode(0);
        emit sigAutoscale();
        return;
    }
    emit sig3DReliefSchemeAlign();
}

// --- Filling from the project

bool ProjectBasicInfoWidget::__applyMachineDefault(ProjectInfo& project)
{
    // Steps in only for a project without a machine id, and only when there are records to choose
    // from; true tells the caller that the project was changed.
    const QList<cam_MachineInfo>& machines = lists().getLstMachine();
    if (!project.machine.id.isEmpty() || machines.isEmpty())
        return false;
    // The ORVIK entry wherever its record stands; else the first record.
    std::optional<cam_MachineInfo> machine = choice::machineForEntry(machines, choice::kOrvikEntry);
    // The record counts only if its g_ID is the code belonging to that entry; otherwise the first
    // record and entry 0 are taken together.
    if (machine && machine->g_ID == choice::machineCodes()[choice::kOrvikEntry]) {
        project.emMachineType = choice::kOrvikEntry;
    } else {
        machine = machines.first();
        project.emMachineType = 0;
    }
    project.machine = *machine;
    return true;
}

// Runs in a fixed order: fill gaps in the project, block the controls, show the project in them,
// unblock, then report what the defaults changed. Signals sent earlier would reach receivers while
// the boxes still showed old values.
void ProjectBasicInfoWidget::updateUIInfo()
{
    ProjectInfo& project = openProject();
    StockInfo& stock = project.stStockInfo;
    // A copy, taken before the defaults are applied, to tell afterwards whether they changed size
    // or shape.
    const StockInfo before = stock;
    bool changed = __applyMaterialDefaults(project);
    // The material's catalogue size replaced the mode's stock: the drawn
    // stock follows it, or models would be placed in and measured against
    // a box the record no longer holds.
    const bool resized = stock.length != before.length || stock.width != before.width ||
                         stock.height != before.height || stock.diameter != before.diameter ||
                         stock.StockShape != before.StockShape;
    // The call stands left of the ||, so it runs even if the material defaults have already set
    // changed.
    changed = __applyMachineDefault(project) || changed;
    // Sizes of zero or below get a usable value, so a length of 0 becomes 100; a positive size is
    // kept.
    if (stock.length <= 0.0)
        stock.length = 100.0;
    if (stock.width <= 0.0)
        stock.width = 100.0;
    if (stock.height <= 0.0)
        stock.height = 10.0;
    if (stock.diameter <= 0.0)
        stock.diameter = 20.0;

    // Held in a vector so that the blocking outlasts the loop and ends at the clear() below, not
    // at the end of the method.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QObject* control : std::initializer_list<QObject*>{
             ui->cmbMaterial, ui->cmbMaterial_2, ui->cmbMaterial_3, ui->cmbShape, ui->cmbMachine,
             ui->cmbDiameter, ui->dspbLength, ui->dspbWidth, ui->dspbHeight, ui->dspbDiameter,
             ui->ck_3mm, ui->ck_3_175mm, ui->ck_4mm, ui->ck_6mm, ui->ck_6_35mm})
        blockers.push_back(std::make_unique<QSignalBlocker>(control));

    // Needs the three boxes blocked: otherwise each selection would start the cascade and put the
    // lower levels on their first entries.
    __fillMaterialBoxes(project);
    ui->cmbMachine->setCurrentIndex(project.emMachineType);

    // The diameters are derived afresh from the codes, which lead: codes 1 and 3 give 3.175 and
    // 6.0. A code outside 0 to 4 has no entry in kCollets and is left out.
    project.lstClamDiameter.clear();
    for (int code : project.vecClamDiameter)
        if (code >= 0 && code < kColletCount)
            project.lstClamDiameter.append(kCollets[code].diameter);
    __showCollets(project);

    ui->cmbShape->setCurrentIndex(stock.StockShape);
    // The choice of shape is offered for four-axis projects only; the others show neither the
    // shape row nor the tailstock.
    if (project.b4DType) {
        ui->lblShape->show();
        ui->cmbShape->show();
        ui->lblRoughcast->setPixmap(
            scaledInto(QPixmap(rodPicture(stock.StockShape)), ui->lblRoughcast->size()));
        ui->lblRoughcast->setScaledContents(true);
        if (m_embedded || project.emSchemeType == SchemeType::Custom4D) {
            ui->widget_tailstock->hide();
        } else {
            ui->widget_tailstock->show();
            // This box isn't among the blocked controls above, and its toggled signal would mark
            // the project as changed just for showing it.
            const QSignalBlocker blocker(ui->chkSwitch_tailstock);
            ui->chkSwitch_tailstock->setChecked(project.SchemeInfo4DRelief.bEnableTailstock);
        }
        ui->widget_align->hide();
    } else {
        ui->lblShape->hide();
        ui->cmbShape->hide();
        ui->widget_tailstock->hide();
        // The fit question sends the user here to place the model on a
        // stock it outgrows: the 3D model road as well as the relief's.
        ui->widget_align->setVisible((project.emSchemeType == SchemeType::Relief3D ||
                                      project.emSchemeType == SchemeType::CNC3D) &&
                                     !m_embedded);
    }
    // A laser head sits in no spindle collet.
    const bool colletsShown = project.emSchemeType != SchemeType::Laser;
    ui->label_2->setVisible(colletsShown);
    ui->widget_ChkBoxes->setVisible(colletsShown);
    __showMaterialPicture(stock.material.picture);

    ui->dspbLength->setValue(stock.length);
    ui->dspbWidth->setValue(stock.width);
    ui->dspbHeight->setValue(stock.height);
    ui->dspbDiameter->setValue(stock.diameter);
    // The project's own shape is passed, so this only sets up the size rows and sends nothing.
    __updateShape(stock.StockShape);
    // The controls report again from here on, before the panel's own signals go out.
    blockers.clear();
    if (resized)
        __emitStockSize();
    if (changed)
        emit sigProjectDataModified();
}

// Shows sizes that were changed in the project from elsewhere. It goes from project to boxes only
// and sends no size signal back, which is why it calls __updateSizeUI and not __updateShape.
void ProjectBasicInfoWidget::showStockSizes()
{
    const StockInfo& stock = openProject().stStockInfo;
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QObject* control : std::initializer_list<QObject*>{
             ui->cmbShape, ui->dspbLength, ui->dspbWidth, ui->dspbHeight, ui->dspbDiameter})
        blockers.push_back(std::make_unique<QSignalBlocker>(control));
    ui->cmbShape->setCurrentIndex(stock.StockShape);
    ui->dspbLength->setValue(stock.length);
    ui->dspbWidth->setValue(stock.width);
    ui->dspbHeight->setValue(stock.height);
    ui->dspbDiameter->setValue(stock.diameter);
    __updateSizeUI(stock.StockShape);
    blockers.clear();
    // The size list names a stock the new sizes may no longer be ("100 x
    // 100 x 10 mm" for a stock made 15 high): it shows "other" then, and
    // the folded summary the sizes as they are.
    __dropUnfittingSpec();
    // isHidden() tells whether the section itself was folded away, even while the whole panel
    // isn't on screen; a test for visibility would mix up the two.
    if (ui->widgetWorkblank->isHidden())
        sltBtnBlankUpFold(false);
}

// Switches between a panel that scrolls and one whose sections sit directly in its layout.
// Embedding removes the scroll area, so a later call with false finds none and keeps the sections
// where they are.
void ProjectBasicInfoWidget::setEmbeddedMode(bool embedded)
{
    m_embedded = embedded;
    setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_TranslucentBackground, false);
    // The form's top layout has to be a QVBoxLayout, as all the changes below go through it.
    auto* outer = qobject_cast<QVBoxLayout*>(layout());
    QSpacerItem* inner = ui->verticalSpacer;
    QSpacerItem* bottom = ui->verticalSpacer_2;
    if (embedded) {
        // The sections straight in the panel, in the scroll area's place.
        if (QScrollArea* area = findChild<QScrollArea*>(QStringLiteral("scrollArea"))) {
            // takeWidget() hands the content over, so it isn't deleted together with the scroll
            // area.
            QWidget* content = area->takeWidget();
            // The position is read while the area is still in the layout, so that the content
            // takes its exact place.
            const int at = outer->indexOf(area);
            outer->insertWidget(at, content);
            outer->removeWidget(area);
            // deleteLater() acts only when control is back in the event loop; until then the empty
            // area would stay on screen.
            area->hide();
            area->deleteLater();
        }
        // Spacers of fixed size 0 leave no slack, so the panel is no taller than its sections
        // need.
        inner->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        bottom->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        inner->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        bottom->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        // The item right above the bottom spacer gets the stretch and the spacer none, so spare
        // height goes to the content. The index is negative when nothing stands above the spacer.
        const int content = outer->indexOf(bottom) - 1;
        if (content >= 0)
            outer->setStretch(content, 1);
        outer->setStretch(outer->indexOf(bottom), 0);
        if (QScrollArea* area = findChild<QScrollArea*>(QStringLiteral("scrollArea"))) {
            area->setFrameShape(QFrame::NoFrame);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setWidgetResizable(true);
        }
    }
    // A spacer resized after it was added takes effect only once its layout is invalidated.
    outer->invalidate();
    __relayout();
}

void ProjectBasicInfoWidget::setFilter(DragFileType kind)
{
    m_filter = kind;
    ui->addFileWgt->setFilter(kind);
}

void ProjectBasicInfoWidget::sltCloseWindow()
{
    hide();
    // hide() causes no close event, so the signal that closeEvent would send is sent here.
    emit sigcloseBtnCheckable(QStringLiteral("DesignWgt"));
}

// --- The material levels

void ProjectBasicInfoWidget::__showMaterialPicture(const QByteArray& picture)
{
    QPixmap image;
    // Empty or unreadable data leaves the pixmap null, which clears a picture shown earlier.
    image.loadFromData(picture);
    ui->label_rough_image->setPixmap(scaledInto(image, ui->label_rough_image->size()));
    ui->label_rough_image->setScaledContents(true);
}

// Without force, a filled box is kept as it is; refreshMaterialComboBoxes forces a refill because
// its entries must match the current lists.
void ProjectBasicInfoWidget::__loadMaterialLevel1(bool force)
{
    if (!force && ui->cmbMaterial->count() > 0)
        return;
    ui->cmbMaterial->clear();
    for (const MaterialInfo& category : lists().getLstMaterial()) {
        QPixmap icon;
        icon.loadFromData(category.picture);
        // The id goes in as the entry's data; selection and lookup go by that id, never by the
        // displayed name.
        ui->cmbMaterial->addItem(QIcon(icon), category.name, category.id);
    }
}

// Leaves the box empty for an empty id. The caller blocks the box's signals, here and at the next
// level.
void ProjectBasicInfoWidget::__loadMaterialLevel2(const QString& categoryId)
{
    ui->cmbMaterial_2->clear();
    if (categoryId.isEmpty())
        return;
    for (const MaterialObj& material : choice::materialsOf(lists().getLstMaterialObj(), categoryId))
        ui->cmbMaterial_2->addItem(material.materialSubcategoryName, material.materialId);
}

void ProjectBasicInfoWidget::__loadMaterialLevel3(const QString& materialId)
{
    ui->cmbMaterial_3->clear();
    // "other" always takes entry 0, ahead of the catalogue sizes. Callers rely on that when they
    // pass 0 as the fallback or as the first choice.
    ui->cmbMaterial_3->addItem(tr("other"), choice::kOtherSpecId);
    if (materialId.isEmpty())
        return;
    for (const MaterialSpec& spec :
         choice::specsOf(lists().getLstMaterialSpec(), materialId, openProject().emSchemeType))
        ui->cmbMaterial_3->addItem(spec.materialName, spec.materialSpecId);
}

// Starts the cascade: stores the category, refills the materials and goes on with the first of
// them. An index below 0, as from an emptied box, and an unknown id change nothing.
void ProjectBasicInfoWidget::sltCmbMaterialIndexChanged(int index)
{
    if (index < 0)
        return;
    const std::optional<MaterialInfo> category =
        choice::categoryById(lists().getLstMaterial(), ui->cmbMaterial->itemData(index).toString());
    if (!category)
        return;
    openProject().stStockInfo.material = *category;
    __showMaterialPicture(category->picture);
    // Blocked while it is refilled; the next level's slot is then called by hand, so it runs once,
    // on the finished list. The last level reached sends the modified signal.
    const QSignalBlocker blocker(ui->cmbMaterial_2);
    __loadMaterialLevel2(ui->cmbMaterial->itemData(index).toString());
    if (ui->cmbMaterial_2->count() > 0) {
        ui->cmbMaterial_2->setCurrentIndex(0);
        sltCmbMaterial_2IndexChanged(0);
    } else {
        emit sigProjectDataModified();
    }
}

void ProjectBasicInfoWidget::sltCmbMaterial_2IndexChanged(int index)
{
    if (index < 0)
        return;
    const QString id = ui->cmbMaterial_2->itemData(index).toString();
    if (const std::optional<MaterialObj> material =
            choice::materialById(lists().getLstMaterialObj(), id))
        openProject().stStockInfo.materialobj = *material;
    const QSignalBlocker blocker(ui->cmbMaterial_3);
    __loadMaterialLevel3(id);
    if (ui->cmbMaterial_3->count() > 0) {
        // Entry 0 is "other", so a newly chosen material drops the previous catalogue size and
        // leaves the stock's measures as they are.
        ui->cmbMaterial_3->setCurrentIndex(0);
        sltCmbMaterial_3IndexChanged(0);
    } else {
        emit sigProjectDataModified();
    }
}

// A catalogue size replaces shape and measures alike: the project first, then the boxes, then the
// signals. "other" replaces only the spec.
void ProjectBasicInfoWidget::sltCmbMaterial_3IndexChanged(int index)
{
    if (index < 0)
        return;
    StockInfo& stock = openProject().stStockInfo;
    const QString id = ui->cmbMaterial_3->itemData(index).toString();
    if (id == choice::kOtherSpecId) {
        stock.materialspec = choice::otherSpec();
        emit sigProjectDataModified();
        return;
    }
    const std::optional<MaterialSpec> spec = choice::specById(lists().getLstMaterialSpec(), id);
    if (!spec)
        return;
    stock.materialspec = *spec;
    // Kept to redraw the size rows only when the shape really changes.
    const StockShapeType before = stock.StockShape;
    stock.StockShape = choice::isBlock(*spec) ? Square : RoundBar;
    stock.length = spec->length;
    stock.width = spec->width;
    stock.height = spec->height;
    stock.diameter = spec->diameter;
    {
        const QSignalBlocker length(ui->dspbLength), width(ui->dspbWidth), height(ui->dspbHeight),
            diameter(ui->dspbDiameter), shape(ui->cmbShape);
        ui->dspbLength->setValue(stock.length);
        ui->dspbWidth->setValue(stock.width);
        ui->dspbHeight->setValue(stock.height);
        ui->dspbDiameter->setValue(stock.diameter);
        ui->cmbShape->setCurrentIndex(stock.StockShape);
        if (stock.StockShape != before)
            __updateSizeUI(stock.StockShape);
        // Comes after the boxes are set, since it sends what they show. The blockers cover the
        // boxes and not this panel, so its signals still go out.
        __emitStockSize();
        emit sigProjectDataModified();
    }
}

// Fills the gaps from the top down, as each level is looked up by the one above it; a choice the
// project already has is kept. Returns true when a record was taken from the lists.
bool ProjectBasicInfoWidget::__applyMaterialDefaults(ProjectInfo& project)
{
    StockInfo& stock = project.stStockInfo;
    MaterialDataCtrl& data = lists();
    bool changed = false;
    if (stock.material.id.isEmpty() && !data.getLstMaterial().isEmpty()) {
        stock.material = data.getLstMaterial().first();
        changed = true;
    }
    if (stock.materialobj.materialId.isEmpty() && !stock.material.id.isEmpty()) {
        const QList<MaterialObj> materials =
            choice::materialsOf(data.getLstMaterialObj(), stock.material.id);
        if (!materials.isEmpty()) {
            stock.materialobj = materials.first();
            changed = true;
        }
    }
    if (stock.materialspec.materialSpecId.isEmpty() && !stock.materialobj.materialId.isEmpty()) {
        const QList<MaterialSpec> specs = choice::specsOf(
            data.getLstMaterialSpec(), stock.materialobj.materialId, project.emSchemeType);
        // A four-axis scheme starts on the bar it set up (100 long, 35 across):
        // the material's first catalogue size, often a plate, would replace
        // it, and a round bar chosen next would take the plate's thickness.
        if (specs.isEmpty() || choice::offersRoundBars(project.emSchemeType)) {
            // Only the name is set: the id stays empty, the measures stay, and this alone doesn't
            // count as a change.
            stock.materialspec.materialName = QStringLiteral("other");
        } else {
            const MaterialSpec& spec = specs.first();
            // The first catalogue size brings its shape and measures along; updateUIInfo notices
            // the difference from its copy and reports the new size.
            stock.materialspec = spec;
            stock.StockShape = choice::isBlock(spec) ? Square : RoundBar;
            stock.length = spec.length;
            stock.width = spec.width;
            stock.height = spec.height;
            stock.diameter = spec.diameter;
            changed = true;
        }
    }
    return changed;
}

// Selects the project's choices in the three boxes. An id the lists don't have shows the first
// entry without changing the id in the project; only the category's picture is refreshed.
void ProjectBasicInfoWidget::__fillMaterialBoxes(ProjectInfo& project)
{
    StockInfo& stock = project.stStockInfo;
    __loadMaterialLevel1(false);
    selectByData(ui->cmbMaterial, stock.material.id, 0);
    if (!lists().getLstMaterial().isEmpty())
        if (const std::optional<MaterialInfo> category = choice::categoryById(
                lists().getLstMaterial(), ui->cmbMaterial->currentData().toString()))
            stock.material.picture = category->picture;
    // Goes by the entry actually selected, not by the project's id, so that after a fallback the
    // materials still belong to the category on show.
    __loadMaterialLevel2(ui->cmbMaterial->currentData().toString());
    selectByData(ui->cmbMaterial_2, stock.materialobj.materialId, 0);
    __loadMaterialLevel3(ui->cmbMaterial_2->currentData().toString());
    selectByData(ui->cmbMaterial_3, stock.materialspec.materialSpecId, 0);
}

// Brings the project's material choice in line with the current lists. The most specific level
// still found decides: the catalogue size sets material, category and measures; failing that, the
// material sets its category; failing that, the category is kept or the first one taken.
void ProjectBasicInfoWidget::refreshMaterialComboBoxes(bool emitSizeChange)
{
    ProjectManager& manager = ProjectManager::getInstance();
    if (!manager.IsHaveProject())
        return;
    StockInfo& stock = manager.getProjectInfo().stStockInfo;
    MaterialDataCtrl& data = lists();
    // A copy for comparing at the end, because the records are overwritten in place below.
    const StockInfo before = stock;

    // An empty or "other" spec isn't looked up, so such a stock keeps its measures and is settled
    // by its material.
    const std::optional<MaterialSpec> spec =
        stock.materialspec.materialSpecId.isEmpty() ||
                stock.materialspec.materialSpecId == choice::kOtherSpecId
            ? std::nullopt
            : choice::specById(data.getLstMaterialSpec(), stock.materialspec.materialSpecId);
    const std::optional<MaterialObj> material =
        choice::materialById(data.getLstMaterialObj(), stock.materialobj.materialId);
    if (spec) {
        stock.materialspec = *spec;
        // Works upwards from the size to its material and category; a level that isn't found keeps
        // the record the project had.
        if (const std::optional<MaterialObj> owner =
                choice::materialById(data.getLstMaterialObj(), spec->materialObjId)) {
            stock.materialobj = *owner;
            if (const std::optional<MaterialInfo> category =
                    choice::categoryById(data.getLstMaterial(), owner->materialInfoId))
                stock.material = *category;
        }
        stock.StockShape = choice::isBlock(*spec) ? Square : RoundBar;
        // The catalogue's measures win over the stored ones: if the record now says 12 high and
        // the stock was 10, the stock becomes 12.
        stock.length = spec->length;
        stock.width = spec->width;
        stock.height = spec->height;
        stock.diameter = spec->diameter;
    } else if (material) {
        stock.materialobj = *material;
        if (const std::optional<MaterialInfo> category =
                choice::categoryById(data.getLstMaterial(), material->materialInfoId))
            stock.material = *category;
        // The size is no longer in the lists or was "other" already; shape and measures stay as
        // they are.
        stock.materialspec = choice::otherSpec();
    } else {
        const std::optional<MaterialInfo> category =
            choice::categoryById(data.getLstMaterial(), stock.material.id);
        // Keeps the category if its id is still listed, else takes the first one, or an empty
        // record when there are none.
        stock.material = category                           ? *category
                         : !data.getLstMaterial().isEmpty() ? data.getLstMaterial().first()
                                                            : MaterialInfo();
        const QList<MaterialObj> materials =
            choice::materialsOf(data.getLstMaterialObj(), stock.material.id);
        stock.materialobj = materials.isEmpty() ? MaterialObj() : materials.first();
        stock.materialspec = choice::otherSpec();
    }

    {
        const QSignalBlocker b1(ui->cmbMaterial), b2(ui->cmbMaterial_2), b3(ui->cmbMaterial_3),
            b4(ui->cmbShape), b5(ui->dspbLength), b6(ui->dspbWidth), b7(ui->dspbHeight),
            b8(ui->dspbDiameter);
        // The category box is refilled too: its entries must match the lists.
        __loadMaterialLevel1(true);
        // The fallback -1 leaves the box without a selection instead of showing an entry the
        // project doesn't hold; __fillMaterialBoxes falls back to the first entry.
        selectByData(ui->cmbMaterial, stock.material.id, -1);
        __loadMaterialLevel2(ui->cmbMaterial->currentData().toString());
        selectByData(ui->cmbMaterial_2, stock.materialobj.materialId, -1);
        __loadMaterialLevel3(ui->cmbMaterial_2->currentData().toString());
        selectByData(ui->cmbMaterial_3, stock.materialspec.materialSpecId,
                     ui->cmbMaterial_3->findData(choice::kOtherSpecId));
        __showMaterialPicture(stock.material.picture);
        ui->cmbShape->setCurrentIndex(stock.StockShape);
        ui->dspbLength->setValue(stock.length);
        ui->dspbWidth->setValue(stock.width);
        ui->dspbHeight->setValue(stock.height);
        ui->dspbDiameter->setValue(stock.diameter);
        // Passes the shape the project already has, so it redraws the size rows and sends nothing.
        __updateShape(stock.StockShape);

        const auto moved = [](double a, double b) { return std::abs(a - b) >= kSizeTolerance; };
        // The shape counts as part of the size: a block turned into a rod is a change even with
        // equal numbers.
        const bool sizeChanged =
            stock.StockShape != before.StockShape || moved(stock.length, before.length) ||
            moved(stock.width, before.width) || moved(stock.height, before.height) ||
            moved(stock.diameter, before.diameter);
        // Names are compared as well as ids, so a renamed record also marks the project as
        // changed.
        const bool choiceChanged =
            sizeChanged || stock.material.id != before.material.id ||
            stock.material.name != before.material.name ||
            stock.materialobj.materialId != before.materialobj.materialId ||
            stock.materialobj.materialSubcategoryName !=
                before.materialobj.materialSubcategoryName ||
            stock.materialspec.materialSpecId != before.materialspec.materialSpecId ||
            stock.materialspec.materialName != before.materialspec.materialName ||
            stock.materialspec.materialShape != before.materialspec.materialShape;
        // The new size goes out only if the caller asks for it; the boxes already show it, and
        // __emitStockSize reads them.
        if (emitSizeChange && sizeChanged)
            __emitStockSize();
        // Sets the flag directly instead of emitting sigProjectDataModified, so other receivers of
        // that signal aren't called.
        if (choiceChanged)
            manager.setIsProjectChanged(true);
    }
}
