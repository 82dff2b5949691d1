/*
 * Builds a dialog with three pages of probe cycles, two for corners and one for centres, and
 * starts the chosen cycle when Ok is clicked. The radio handlers only change what a page shows;
 * nothing reaches the machine before onOkClicked. That method passes on the page index, the
 * checked radio id and the four numbers of the current page. Button order, page order, radio ids
 * and field order are therefore part of what the machine is told, and not just layout.
 */
#include "ui/jobsetup/OperationDetailsCfg3DProbeDlg.h"

#include "machine/control/AdvancedProcessingManager.h"
#include "machine/control/MachineController.h"
#include "widgets/AspectKeepLabel.h"

#include <QButtonGroup>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Indexed by radio id minus one, like the file names below, so both tables must keep the same
// order: id 3 gives "Bottom-Right" and "bottom_right".
const char* const kCornerNames[] = {"Top-Left", "Top-Right", "Bottom-Right", "Bottom-Left"};
const char* const kCornerFiles[] = {"top_left", "top_right", "bottom_right", "bottom_left"};
// Ids 1 to 3 are the bore and pocket choices, 4 to 6 the boss and block ones, each in the order
// both axes, X, Y. onCenterRadioToggled relies on this split.
const char* const kCenterNames[] = {"Bore/Pocket", "Bore/Pocket-X", "Bore/Pocket-Y",
                                    "Boss/Block",  "Boss/Block-X",  "Boss/Block-Y"};
const char* const kCenterFiles[] = {"bore_pocket", "bore_pocket_x", "bore_pocket_y",
                                    "boss_block",  "boss_block_x",  "boss_block_y"};

QString edgeProbingNote()
{
    return OperationDetailsCfg3DProbeDlg::tr(
        "Z Offset: Probe tip-to-surface distance during edge probing.\nNote: Note: Please make "
        "sure the 3D Probe is stably positioned.");
}

QString borePocketNote()
{
    return OperationDetailsCfg3DProbeDlg::tr(
        "Note1:First, move the 3D probe inside the Bore/Pocket, ensuring the bottom of the probe "
        "is lower than the top surface of the Bore/Pocket.\nNote2: Please make sure the 3D Probe "
        "is stably positioned.");
}

void showPicture(AspectKeepLabel* label, const QString& path)
{
    label->setDisplayPixmap(QPixmap(path));
    label->update();
}

// The numbers the machine's probe cycles take, read in the C locale the
// validator accepts.
double editNumber(const QLineEdit* edit)
{
    return QLocale::c().toDouble(edit->text());
}

} // namespace

// The controller may be null; it is checked only when a cycle is to be started.
OperationDetailsCfg3DProbeDlg::OperationDetailsCfg3DProbeDlg(MachineController* machine,
                                                             QWidget* parent)
    : QDialog(parent), controller(machine)
{
    setupUI();
}

// Hands the new field back through the edit reference. The row has no parent yet, so the caller
// must give it one.
QWidget* OperationDetailsCfg3DProbeDlg::createInputRow(const QString& label, QLineEdit*& edit,
                                                       const QString& text)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, row);
    caption->setFixedWidth(80);
    h->addWidget(caption);
    edit = new QLineEdit(text, row);
    // Accepts 0 to 1000 with up to three decimals and no exponent. The C locale makes the dot the
    // decimal separator whatever the user's language, which is what editNumber reads.
    auto* validator = new QDoubleValidator(0, 1000, 3, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    edit->setValidator(validator);
    h->addWidget(edit);
    return row;
}

// Fills inputs in the order X, Y, Z, probe diameter, and onOkClicked passes them on by the same
// indexes. A caller that needs to hide single rows passes an array for them; null means it does
// not.
QWidget* OperationDetailsCfg3DProbeDlg::createInputRows(QWidget* tab, Inputs& inputs,
                                                        std::array<QWidget*, 4>* rows)
{
    auto* holder = new QWidget(tab);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    const QString labels[] = {tr("X Offset:"), tr("Y Offset:"), tr("Z Offset:"), tr("Probe Dia:")};
    // Starting values in the order of the labels: 20 for X and Y, 2 for Z and for the diameter.
    const char* const texts[] = {"20", "20", "2", "2"};
    for (int i = 0; i < 4; ++i) {
        QWidget* row = createInputRow(labels[i], inputs[i], QLatin1String(texts[i]));
        row->setParent(holder);
        h->addWidget(row);
        if (rows)
            (*rows)[i] = row;
    }
    return holder;
}

// Shared by the outside and inside pages. The group, picture and fields go back through the
// reference parameters into that page's own members, and the prefix keeps the object names apart,
// as in radioButton_Outside_4.
QWidget* OperationDetailsCfg3DProbeDlg::createCornerTab(const char* prefix, QButtonGroup*& group,
                                                        AspectKeepLabel*& picture, Inputs& inputs)
{
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->setSpacing(10);
    auto* radios = new QHBoxLayout;
    group = new QButtonGroup(tab);
    // Laid out around the stock: bottom-left first, then clockwise.
    for (int id : {4, 1, 2, 3}) {
        // The id, not the position in the row, picks the name: the first button has id 4 and so
        // takes entry 3, "Bottom-Left".
        auto* radio = new QRadioButton(tr(kCornerNames[id - 1]), tab);
        radio->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(id));
        group->addButton(radio, id);
        radios->addWidget(radio);
    }
    v->addLayout(radios);
    picture = new AspectKeepLabel(tab);
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture->setMinimumHeight(200);
    // The stretch of 1 gives the picture the spare height of the page.
    v->addWidget(picture, 1);
    v->addWidget(createInputRows(tab, inputs, nullptr));
    auto* note = new QLabel(edgeProbingNote(), tab);
    note->setStyleSheet(QStringLiteral("color: #3498DB;"));
    note->setWordWrap(true);
    v->addWidget(note);
    return tab;
}

QWidget* OperationDetailsCfg3DProbeDlg::createOutsideTab()
{
    return createCornerTab("radioButton_Outside", outsideGroup, outsidePicture, outsideInputs);
}

QWidget* OperationDetailsCfg3DProbeDlg::createInsideTab()
{
    return createCornerTab("radioButton_Inside", insideGroup, insidePicture, insideInputs);
}

QWidget* OperationDetailsCfg3DProbeDlg::createCenterTab()
{
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->setSpacing(10);
    auto* radios = new QHBoxLayout;
    centerGroup = new QButtonGroup(tab);
    for (int id = 1; id <= 6; ++id) {
        auto* radio = new QRadioButton(tr(kCenterNames[id - 1]), tab);
        radio->setObjectName(QStringLiteral("radioButton_Center_%1").arg(id));
        centerGroup->addButton(radio, id);
        radios->addWidget(radio);
    }
    v->addLayout(radios);
    centerPicture = new AspectKeepLabel(tab);
    centerPicture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    centerPicture->setMinimumHeight(200);
    v->addWidget(centerPicture, 1);
    // The rows are kept here, unlike on the corner pages, because the centre choices hide some of
    // them.
    v->addWidget(createInputRows(tab, centerInputs, &centerRows));
    // Left empty; onCenterRadioToggled puts in the text that fits the choice.
    centerNote = new QLabel(tab);
    centerNote->setObjectName(QStringLiteral("label_CenterNote"));
    centerNote->setStyleSheet(QStringLiteral("color: #3498DB;"));
    centerNote->setWordWrap(true);
    v->addWidget(centerNote);
    return tab;
}

void OperationDetailsCfg3DProbeDlg::setupUI()
{
    setObjectName(QStringLiteral("OperationDetailsCfg3DProbeDlg"));
    setWindowTitle(tr("3D Probe Config"));
    resize(500, 450);
    auto* v = new QVBoxLayout(this);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("widget_topBtnContainers"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(2, 2, 2, 2);
    topRow->addStretch();
    // A button group is exclusive by default, so one page button stays pressed at a time.
    auto* tabs = new QButtonGroup(this);
    const struct
    {
        const char* name;
        const char* text;
    } tabButtons[] = {{"pushButton_Outside", "Outside Corner Picking"},
                      {"pushButton_Inside", "Inside Corner Picking"},
                      {"pushButton_Center", "Center Picking"}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(tr(tabButtons[i].text), top);
        b->setObjectName(QLatin1String(tabButtons[i].name));
        b->setCheckable(true);
        b->setMinimumSize(200, 32);
        // The button's id is the index of its page, which lets idClicked drive setCurrentIndex
        // directly.
        tabs->addButton(b, i);
        topRow->addWidget(b);
        if (i == 0)
            b->setChecked(true);
    }
    topRow->addStretch();
    v->addWidget(top);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // The pages must be added in the order of the buttons above: outside 0, inside 1, centre 2.
    // The same index later goes to execute3DProbe.
    stackedWidget->addWidget(createOutsideTab());
    stackedWidget->addWidget(createInsideTab());
    stackedWidget->addWidget(createCenterTab());
    v->addWidget(stackedWidget, 1);
    connect(tabs, &QButtonGroup::idClicked, stackedWidget, &QStackedWidget::setCurrentIndex);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pushButton_Details_Cancel"));
    cancel->setMinimumSize(100, 32);
    okButton = new QPushButton(tr("Ok"), this);
    okButton->setObjectName(QStringLiteral("btnTxtMain_Details_OK"));
    okButton->setMinimumSize(100, 32);
    bottom->addWidget(cancel);
    bottom->addWidget(okButton);
    v->addLayout(bottom);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(okButton, &QPushButton::clicked, this, &OperationDetailsCfg3DProbeDlg::onOkClicked);

    // The groups are created by the page functions called above, so these connections cannot be
    // made any earlier.
    connect(outsideGroup, &QButtonGroup::idClicked, this,
            &OperationDetailsCfg3DProbeDlg::onOutsideRadioToggled);
    connect(insideGroup, &QButtonGroup::idClicked, this,
            &OperationDetailsCfg3DProbeDlg::onInsideRadioToggled);
    connect(centerGroup, &QButtonGroup::idClicked, this,
            &OperationDetailsCfg3DProbeDlg::onCenterRadioToggled);

    // Checking a button in code does not emit idClicked, so the handlers are called by hand
    // afterwards. Without them the pages would open with no picture, and the centre page with no
    // note and all its rows showing.
    outsideGroup->button(4)->setChecked(true);
    insideGroup->button(4)->setChecked(true);
    centerGroup->button(1)->setChecked(true);
    onOutsideRadioToggled(4);
    onInsideRadioToggled(4);
    onCenterRadioToggled(1);
}

void OperationDetailsCfg3DProbeDlg::onOutsideRadioToggled(int id)
{
    // Keeps the table index within 0 to 3; other ids leave the picture as it is.
    if (id >= 1 && id <= 4)
        showPicture(outsidePicture,
                    QStringLiteral(":/images/out_%1.png").arg(QLatin1String(kCornerFiles[id - 1])));
}

void OperationDetailsCfg3DProbeDlg::onInsideRadioToggled(int id)
{
    if (id >= 1 && id <= 4)
        showPicture(insidePicture,
                    QStringLiteral(":/images/in_%1.png").arg(QLatin1String(kCornerFiles[id - 1])));
}

void OperationDetailsCfg3DProbeDlg::onCenterRadioToggled(int id)
{
    if (id < 1 || id > 6)
        return;
    // Z is needed only for a boss or block, and a choice along one axis drops the other axis. Id
    // 5, Boss/Block-X, shows X and Z; id 3, Bore/Pocket-Y, shows only Y. The diameter row is never
    // hidden.
    const bool boss = id >= 4;
    // Hiding a row does not clear its field, so onOkClicked still passes on the number in it.
    centerRows[2]->setVisible(boss);
    centerRows[1]->setVisible(id != 2 && id != 5);
    centerRows[0]->setVisible(id != 3 && id != 6);
    centerNote->setText(boss ? edgeProbingNote() : borePocketNote());
    showPicture(centerPicture,
                QStringLiteral(":/images/%1.png").arg(QLatin1String(kCenterFiles[id - 1])));
}

void OperationDetailsCfg3DProbeDlg::onOkClicked()
{
    // Group and fields are both chosen by the visible page, so entries made on the other two pages
    // are ignored.
    const int tab = stackedWidget->currentIndex();
    const QButtonGroup* group = tab == 0 ? outsideGroup : tab == 1 ? insideGroup : centerGroup;
    const Inputs& inputs = tab == 0 ? outsideInputs : tab == 1 ? insideInputs : centerInputs;
    // One button per group is checked during set-up and the groups are exclusive, so there is an
    // id to read here.
    const int mode = group->checkedId();
    // Without a controller or its manager no cycle is started, yet the dialog still closes as
    // accepted.
    if (controller && controller->advancedProcessingManager())
        controller->advancedProcessingManager()->execute3DProbe(
            tab, mode, editNumber(inputs[0]), editNumber(inputs[1]), editNumber(inputs[2]),
            editNumber(inputs[3]));
    accept();
}

// Affects only the Ok button; the fields can still be edited and Cancel still works.
void OperationDetailsCfg3DProbeDlg::setApplyEnabled(bool enabled)
{
    okButton->setEnabled(enabled);
}
