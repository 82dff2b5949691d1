/*
 * Keeps the strategy choices of an operation in step between the form's widgets, the rules and the
 * operation itself. A click reaches a slot, which runs one rule through __apply: the widgets are
 * read into a StrategyChoices record, the rule changes the record, and the record is shown again.
 * Loading an operation takes the same route, while storing one only reads the widgets.
 * sigBtnParallelClicked is emitted after the widgets have been updated, so a listener that asks
 * the panel sees the new state. setCurrentPathType has to come first, because the kind and variant
 * it keeps go into the records read later.
 */
#include "ui/operations/panels/PathStrategyWidget.h"

#include "ui/operations/panels/PanelFrame.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "ui/operations/rules/StrategyCopy.h"
#include "ui/operations/rules/StrategySummary.h"
#include "ui_PathStrategyWidget.h"

#include <QMouseEvent>
#include <QTimer>

namespace {

// The checked button's value in `buttons`, -1 with none.
int checkedIndex(std::initializer_list<const QAbstractButton*> buttons)
{
    // The place in the list is the stored value: with the boundary buttons in the order model,
    // material, vector, a checked material button gives 1. The order of such a list is therefore
    // part of the data, not a matter of taste.
    int index = 0;
    for (const QAbstractButton* button : buttons) {
        if (button->isChecked())
            return index;
        ++index;
    }
    return -1;
}

// Reverse of checkedIndex and needs the same list in the same order. An index outside the list, -1
// included, leaves the buttons as they stand. setChecked raises toggled but not clicked, so
// showing a record does not start the clicked slots again.
void checkIndex(std::initializer_list<QAbstractButton*> buttons, int index)
{
    if (index >= 0 && index < static_cast<int>(buttons.size()))
        buttons.begin()[index]->setChecked(true);
}

// The decimals travel with the value because showNumber compares the field's text with the text
// the record makes from both.
ChoiceNumber readNumber(const UnitDoubleSpinBox* field)
{
    return ChoiceNumber{fieldNumber(field), field->getDecimals(), field->isEnabled()};
}

void showNumber(UnitDoubleSpinBox* field, const ChoiceNumber& number)
{
    // Text is written only when it differs, so showing a record whose number no rule changed
    // leaves the field's text untouched.
    if (field->text() != number.text())
        field->setText(number.text());
    field->setEnabled(number.enabled);
}

} // namespace

PathStrategyWidget::PathStrategyWidget(QWidget* parent)
    : FoldStatePanel(parent), ui(new Ui::PathStrategyWidget)
{
    // Must run first, since the later steps use the widgets it makes. It also connects the
    // on_<object>_<signal> slots by name, so renaming a widget in the form cuts off its slot here
    // without a compile error.
    ui->setupUi(this);
    __initUI();
    __setupLabelRadioConnections();
    __initConnection();
}

PathStrategyWidget::~PathStrategyWidget()
{
    // Frees only the struct of pointers; the widgets are children of this panel and go with the
    // base class destructor.
    delete ui;
}

void PathStrategyWidget::__initUI()
{
    setUpNumberField(ui->doubleBoundaryOffset, tr("Boundary Offset"));
    ui->doubleBoundaryOffset->setDecimals(3);
    ui->doubleBoundaryOffset->setCustomUnit(QStringLiteral("mm"));
    setUpNumberField(ui->doubleAngle, tr("Angle"));
    ui->doubleAngle->setDecimals(3);
    ui->doubleAngle->setCustomUnit(QStringLiteral("°"));
    setUpNumberField(ui->doubleOffest, tr("Offset"), 2, -9999, 9999);
    ui->doubleOffest->setCustomUnit(QStringLiteral("mm"));
    // Layers are whole numbers from 0 to 100: no decimals, and the last argument turns negative
    // input off.
    setUpNumberField(ui->double_fencengshu, tr("Multilayer"), 0, 0, 100, false);
    ui->double_fencengshu->setCustomUnit(QString());
    // Wrapping makes the label's height depend on its width, which is what __updateHeight asks
    // heightForWidth for.
    ui->lblParamDatas->setWordWrap(true);
    ui->lblParamDatas->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void PathStrategyWidget::__setupLabelRadioConnections()
{
    // The inside and outside names occur for three separate groups: tool containment, position,
    // and position without a vector. A picture paired with a button of another group would change
    // the wrong choice.
    m_labelButtons = {
        {ui->lblOffset, ui->radioBtnOffset},
        {ui->lblParallel, ui->radioBtnParallel},
        {ui->lblConventional, ui->radioBtnConventional},
        {ui->lblClimb, ui->radioBtnClimb},
        {ui->lblInside, ui->radioBtnInside},
        {ui->lblOutSide, ui->radioBtnOutSide},
        {ui->lblOnLine, ui->radioBtnOnLine},
        {ui->lblPositionInSide, ui->radioBtnPositionInSide},
        {ui->lblPositionOutSide, ui->radioBtnPositionOutSide},
        {ui->lblPositionOnVector, ui->radioBtnPositionOnVector},
        {ui->lblPositionInSideNoVector, ui->radioBtnPositionInSideNoVector},
        {ui->lblPositionOutSideNoVector, ui->radioBtnPositionOutSideNoVector},
    };
    for (const auto& pair : m_labelButtons)
        pair.first->installEventFilter(this);
}

// Reads each group whether or not it is visible for the kind, so hidden choices pass through a
// rule and back unchanged unless the rule alters them.
StrategyChoices PathStrategyWidget::__readChoices() const
{
    StrategyChoices c;
    // Kind and variant go into the record for the rules to read, but __showChoices does not take
    // them back, so a rule that changed them would have no lasting effect.
    c.kind = m_type;
    c.variant = m_variant;
    c.spiralBeforeParallel = m_spiralBeforeParallel;
    c.boundary = checkedIndex(
        {ui->radioBtn_model_bound, ui->radioBtn_material_bound, ui->radioBtn_vector_bound});
    c.boundaryOffset = readNumber(ui->doubleBoundaryOffset);
    c.strategy = checkedIndex({ui->radioBtnOffset, ui->radioBtnParallel});
    c.plunge = checkedIndex({ui->radioBtnDirectly, ui->radioBtnSpiral});
    c.directlyEnabled = ui->radioBtnDirectly->isEnabled();
    c.spiralEnabled = ui->radioBtnSpiral->isEnabled();
    c.offsetDirection = ui->comboBox_offset->currentIndex();
    c.offsetDirectionEnabled = ui->comboBox_offset->isEnabled();
    c.parallelDirection = ui->comboBox_parallel->currentIndex();
    c.parallelDirectionEnabled = ui->comboBox_parallel->isEnabled();
    c.angle = readNumber(ui->doubleAngle);
    // Outside is 0, inside 1 and on the vector 2. The position slots pass these same numbers to
    // choosePosition, so list and slots have to change together.
    c.position = checkedIndex(
        {ui->radioBtnPositionOutSide, ui->radioBtnPositionInSide, ui->radioBtnPositionOnVector});
    c.chamferPosition =
        checkedIndex({ui->radioBtnPositionOutSideNoVector, ui->radioBtnPositionInSideNoVector});
    c.offset = readNumber(ui->doubleOffest);
    c.multilayer = ui->checkBox_Multilayer->isChecked();
    c.layers = readNumber(ui->double_fencengshu);
    c.repeat = ui->checkBox_Repeat->isChecked();
    c.cuttingDirection = checkedIndex({ui->radioBtnConventional, ui->radioBtnClimb});
    c.cuttingOrder = ui->comboBox_cuttingorder->currentIndex();
    c.containment = checkedIndex({ui->radioBtnInside, ui->radioBtnOutSide, ui->radioBtnOnLine});
    return c;
}

void PathStrategyWidget::__showChoices(const StrategyChoices& c)
{
    // This flag has no widget to live in. Were it not saved here, what one rule remembers about
    // Spiral would be gone when the next rule reads the panel.
    m_spiralBeforeParallel = c.spiralBeforeParallel;
    checkIndex({ui->radioBtn_model_bound, ui->radioBtn_material_bound, ui->radioBtn_vector_bound},
               c.boundary);
    showNumber(ui->doubleBoundaryOffset, c.boundaryOffset);
    checkIndex({ui->radioBtnOffset, ui->radioBtnParallel}, c.strategy);
    checkIndex({ui->radioBtnDirectly, ui->radioBtnSpiral}, c.plunge);
    ui->radioBtnDirectly->setEnabled(c.directlyEnabled);
    ui->radioBtnSpiral->setEnabled(c.spiralEnabled);
    // The index is set before the enabled state, but neither depends on the other: a disabled
    // combo box still accepts an index from code.
    ui->comboBox_offset->setCurrentIndex(c.offsetDirection);
    ui->comboBox_offset->setEnabled(c.offsetDirectionEnabled);
    ui->comboBox_parallel->setCurrentIndex(c.parallelDirection);
    ui->comboBox_parallel->setEnabled(c.parallelDirectionEnabled);
    showNumber(ui->doubleAngle, c.angle);
    checkIndex(
        {ui->radioBtnPositionOutSide, ui->radioBtnPositionInSide, ui->radioBtnPositionOnVector},
        c.position);
    checkIndex({ui->radioBtnPositionOutSideNoVector, ui->radioBtnPositionInSideNoVector},
               c.chamferPosition);
    showNumber(ui->doubleOffest, c.offset);
    ui->checkBox_Multilayer->setChecked(c.multilayer);
    showNumber(ui->double_fencengshu, c.layers);
    ui->checkBox_Repeat->setChecked(c.repeat);
    checkIndex({ui->radioBtnConventional, ui->radioBtnClimb}, c.cuttingDirection);
    ui->comboBox_cuttingorder->setCurrentIndex(c.cuttingOrder);
    checkIndex({ui->radioBtnInside, ui->radioBtnOutSide, ui->radioBtnOnLine}, c.containment);
}

// The whole panel makes the round trip, not just the choice a rule is about, so a rule may change
// choices in other groups freely. The rule works on the local record and nothing shows until it
// has returned. As a template defined here, it can be used only in this source file.
template <class Rule> void PathStrategyWidget::__apply(Rule&& rule)
{
    StrategyChoices choices = __readChoices();
    rule(choices);
    __showChoices(choices);
}

void PathStrategyWidget::setCurrentPathType(const PathType& type, StrategyType variant)
{
    // Both members are set before __updateUI, because the record it builds takes kind and variant
    // from them.
    m_type = type;
    m_variant = variant;
    __updateUI(type);
    toggleFold();
}

void PathStrategyWidget::__updateUI(PathType type)
{
    // The rule does two jobs in one pass: it adapts the choices to the kind and returns the
    // layout, which is caught by reference and used once the choices are shown.
    StrategyLayout layout;
    __apply([&](StrategyChoices& c) { layout = adaptStrategyToKind(c, type, m_variant); });
    const std::pair<QWidget*, unsigned> groups[] = {
        {ui->wgtProcessingLimit, GroupProcessingLimit},
        {ui->wgtBoundaryOffset, GroupBoundaryOffset},
        {ui->wgtPathStrategy, GroupPathStrategy},
        {ui->wgtMethod, GroupMethod},
        {ui->wgtDirection, GroupDirection},
        {ui->wgtAngle, GroupAngle},
        {ui->wgtPositionNoVector, GroupPositionNoVector},
        {ui->wgtPosition, GroupPosition},
        {ui->wgtOffset, GroupOffset},
        {ui->wgtMultiple, GroupMultiple},
        {ui->wgtCuttingDirection, GroupCuttingDirection},
        {ui->wgtCuttingOrder, GroupCuttingOrder},
        {ui->wgtToolContainment, GroupToolContainment},
    };
    ui->lblParamDatas->hide(); // the fold logic shows it again when folded
    // Each group has one bit in layout.groups and is shown exactly when that bit is set. A group
    // missing from this table would keep the visibility the form gave it.
    for (const auto& [group, bit] : groups)
        group->setVisible((layout.groups & bit) != 0);
    if (layout.clearTitle)
        ui->btnWgtTitle->setText(tr("Clear Strategy"));
    if (layout.emitsOffset)
        emit sigBtnParallelClicked(false);
}

void PathStrategyWidget::getCurrentPathStrategy(Paths* path)
{
    // With a null operation the panel forgets the last one but keeps showing its choices.
    m_path = path;
    if (!path)
        return;
    // The rule lists what to announce instead of emitting itself. The values go out in order after
    // the widgets are up to date, and an empty list emits nothing.
    std::vector<bool> announced;
    __apply([&](StrategyChoices& c) { announced = loadStrategy(c, *path); });
    for (bool parallel : announced)
        emit sigBtnParallelClicked(parallel);
}

void PathStrategyWidget::setCurrentPathStrategy(Paths* path)
{
    m_path = path;
    // Storing needs no rule and changes no widget, so the record is read and handed over directly.
    if (path)
        storeStrategy(__readChoices(), *path);
}

void PathStrategyWidget::updateParallelClicked(bool parallel)
{
    // Emits no signal, so a handler of sigBtnParallelClicked may call this without starting a
    // loop.
    __apply([&](StrategyChoices& c) { applyParallelChoice(c, parallel); });
}

bool PathStrategyWidget::isParallelChecked() const
{
    return ui->radioBtnParallel->isChecked();
}

bool PathStrategyWidget::isSpiralChecked() const
{
    return ui->radioBtnSpiral->isChecked();
}

void PathStrategyWidget::setSpiralEnabled(bool enabled)
{
    // The leading :: is needed: inside the class the plain name finds this method, which hides the
    // free function with the record parameter.
    __apply([&](StrategyChoices& c) { ::setSpiralEnabled(c, enabled); });
}

void PathStrategyWidget::leaveSpiralPlunge()
{
    __apply([](StrategyChoices& c) { ::leaveSpiralPlunge(c); });
}

void PathStrategyWidget::restoreSpiralPlunge()
{
    __apply([](StrategyChoices& c) { ::restoreSpiralPlunge(c); });
}

void PathStrategyWidget::refreshHeight()
{
    __updateHeight();
    postHeightUpdate();
}

bool PathStrategyWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast to QMouseEvent is valid only for mouse events.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // For a watched object that is not a label the cast gives null, which is no key in the
        // map, so the event goes on to the base class.
        const auto found = m_labelButtons.find(qobject_cast<QLabel*>(watched));
        if (found != m_labelButtons.end()) {
            found->second->setChecked(true);
            // setChecked does not raise clicked, so it is emitted by hand to run the same slot as
            // a real click. The button has to be checked before that, because the slot reads the
            // buttons.
            emit found->second->clicked(false);
            return true;
        }
    }
    return FoldStatePanel::eventFilter(watched, event);
}

void PathStrategyWidget::on_btnWgtTitle_clicked()
{
    toggleFold();
}

void PathStrategyWidget::on_radioBtnOffset_clicked()
{
    // By the time the slot runs the exclusive group has already switched to Offset, so the record
    // shows the new choice. The rule only settles what follows from it.
    __apply([](StrategyChoices& c) { chooseOffset(c); });
    emit sigBtnParallelClicked(false);
}

void PathStrategyWidget::on_radioBtnParallel_clicked()
{
    // The click checked Parallel only: the plunge buttons are as they were,
    // so the rule still sees whether Spiral was chosen.
    __apply([](StrategyChoices& c) { chooseParallel(c); });
    emit sigBtnParallelClicked(true);
}

void PathStrategyWidget::on_radioBtnSpiral_clicked()
{
    __apply([](StrategyChoices& c) { chooseSpiral(c); });
}

void PathStrategyWidget::on_radioBtnDirectly_clicked()
{
    __apply([](StrategyChoices& c) { chooseDirectly(c); });
}

void PathStrategyWidget::on_radioBtnPositionInSide_clicked()
{
    __apply([](StrategyChoices& c) { choosePosition(c, 1); });
}

void PathStrategyWidget::on_radioBtnPositionOutSide_clicked()
{
    __apply([](StrategyChoices& c) { choosePosition(c, 0); });
}

void PathStrategyWidget::on_radioBtnPositionOnVector_clicked()
{
    __apply([](StrategyChoices& c) { choosePosition(c, 2); });
}

void PathStrategyWidget::on_checkBox_Multilayer_clicked(bool clicked)
{
    // Tied to clicked, not to a state change, so the setChecked in __showChoices does not bring
    // control back here.
    __apply([clicked](StrategyChoices& c) { chooseMultilayer(c, clicked); });
}

void PathStrategyWidget::on_radioBtn_vector_bound_clicked()
{
    // The numbers passed by the three boundary slots are the places in the boundary list of
    // __readChoices: model 0, material 1, vector 2.
    __apply([](StrategyChoices& c) { chooseBoundary(c, 2); });
}

void PathStrategyWidget::on_radioBtn_material_bound_clicked()
{
    __apply([](StrategyChoices& c) { chooseBoundary(c, 1); });
}

void PathStrategyWidget::on_radioBtn_model_bound_clicked()
{
    __apply([](StrategyChoices& c) { chooseBoundary(c, 0); });
}

QString PathStrategyWidget::__msgTipStrategy(QString fallback) const
{
    return strategySummary(__readChoices(), fallback);
}

void PathStrategyWidget::__applyFoldState()
{
    // The summary is built from the current widgets at each fold, so it is as recent as the last
    // fold change. The height comes after, since it depends on which of the labels is now visible.
    showFoldState(ui->btnWgtTitle, ui->lblParamDatas, ui->widgetBody, m_folded,
                  m_folded ? __msgTipStrategy(m_fallbackSummary) : QString());
    __updateHeight();
}

void PathStrategyWidget::__updateHeight()
{
    // The pictures lose their minimum size to the layout when groups swap.
    for (QLabel* picture : {ui->lblOffset, ui->lblParallel, ui->lblConventional, ui->lblClimb}) {
        // isVisibleTo asks whether the picture would show if the panel did, so it also works
        // before the dialog is on screen.
        if (picture->isVisibleTo(this)) {
            picture->setMinimumSize(137, 100);
            picture->updateGeometry();
        }
    }
    QLabel* summary = ui->lblParamDatas;
    if (m_folded && summary->isVisibleTo(this)) {
        // Before the first layout the panel can be at most one pixel wide; the label's own width
        // is used then. If that is below 2 as well, the height stays 0 and the old minimum is
        // kept.
        const int width = this->width() <= 1 ? summary->width() : this->width();
        const int height = width >= 2 ? summary->heightForWidth(width) : 0;
        if (height > 0)
            summary->setMinimumHeight(height);
    } else {
        // Drops the tall minimum of a folded summary, which would otherwise stay in force once the
        // panel is open.
        summary->setMinimumHeight(32);
    }
    fitPanelHeight(this, ui->widgetBody, ui->vLayoutBody, ui->vLayoutPathStrategy, m_folded);
}
