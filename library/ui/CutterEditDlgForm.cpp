/*
 * Builds the cutter editing dialog's widget tree in code and fills in its texts. setupUi creates
 * the widgets through small helpers that set parent and object name together, places them in
 * nested layouts, links the tab order, calls retranslateUi and last of all connects the dialog's
 * slots by object name. The widgets and actions are left in the public pointers of
 * Ui::CutterEditDlg, while layouts and spacers stay local because the tree they are put into owns
 * them. retranslateUi touches only texts, so it can run again after a language change, but it
 * needs the pointers setupUi has filled.
 */
#include "library/ui/CutterEditDlgForm.h"

#include "widgets/CusComboBox.h"
#include "widgets/ExpandableListWidget.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The widget is created as a child of parent, so Qt deletes it with that parent and callers never
// free it. Setting the name right here makes sure it is in place before connectSlotsByName looks
// for it.
template <typename W> W* namedWidget(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Returns a layout without a parent. It belongs to nobody until the caller passes it to setLayout
// or addLayout, so each layout made here has to be attached once; after that its owner frees it.
template <typename L> L* namedLayout(const char* name)
{
    auto* layout = new L;
    layout->setObjectName(QString::fromLatin1(name));
    return layout;
}

// One geometry row: a label and a fixed 150 x 32 input.
void addGeometryRow(QVBoxLayout* column, QWidget* parent, QLabel*& label, const char* labelName,
                    QWidget* input)
{
    // The input must already exist, since only the label is made here; label refers to the
    // caller's member pointer, which is filled as a side effect. Rows appear in the order of the
    // calls. The side margins add to those of the column: with 2 from the column and 9 from the
    // row, the content starts 11 pixels in.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(9, 0, 9, 0);
    label = namedWidget<QLabel>(parent, labelName);
    input->setFixedSize(150, 32);
    row->addWidget(label);
    row->addWidget(input);
    column->addLayout(row);
}

// The spacer claims spare room in the given direction only. Its preferred size is given as width
// and height, so 20 and 40 swap places with the direction. The layout that receives it through
// addItem becomes its owner, so one spacer can't serve two places and each place calls this again.
QSpacerItem* expanding(Qt::Orientation orientation)
{
    return orientation == Qt::Vertical
               ? new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding)
               : new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

namespace Ui {

// Expects a dialog that has no layout yet, because Qt refuses to replace one through setLayout.
// Containers are made before their contents, as each widget needs its parent at creation.
void CutterEditDlg::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("CutterEditDlg"));
    dialog->resize(800, 570);
    // The preferred size is also the upper limit: the user can shrink the dialog to what the
    // layouts need but can't enlarge it past 800 x 570. Raising the resize values alone does
    // nothing, because the maximum caps them.
    dialog->setMaximumSize(800, 570);
    dialog->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    // The two actions belong to the dialog but are put into no menu or toolbar here. Being named
    // children, they can still be matched by connectSlotsByName.
    action_enable_material = new QAction(dialog);
    action_enable_material->setObjectName(QStringLiteral("action_enable_material"));
    action_disable_material = new QAction(dialog);
    action_disable_material->setObjectName(QStringLiteral("action_disable_material"));

    auto* verticalLayout_6 = namedLayout<QVBoxLayout>("verticalLayout_6");
    // Set on the dialog first, so that the header, body and button rows added below are taken over
    // at once. They show from top to bottom in the order of their addLayout calls.
    dialog->setLayout(verticalLayout_6);

    // Header: name, number, metal duty.
    auto* horizontalLayout_22 = namedLayout<QHBoxLayout>("horizontalLayout_22");
    horizontalLayout_22->setContentsMargins(2, 2, 2, 2);
    auto* horizontalLayout_4 = namedLayout<QHBoxLayout>("horizontalLayout_4");
    label_tool_name = namedWidget<QLabel>(dialog, "label_tool_name");
    // Equal limits pin the height to 20, while the width may follow the translated caption between
    // 80 and 150.
    label_tool_name->setMinimumSize(80, 20);
    label_tool_name->setMaximumSize(150, 20);
    lineEdit = namedWidget<QLineEdit>(dialog, "lineEdit");
    lineEdit->setMinimumWidth(200);
    lineEdit->setFixedHeight(32);
    horizontalLayout_4->addWidget(label_tool_name);
    horizontalLayout_4->addWidget(lineEdit);
    auto* horizontalLayout_6 = namedLayout<QHBoxLayout>("horizontalLayout_6");
    label_tool_number = namedWidget<QLabel>(dialog, "label_tool_number");
    lineEdit_tool_number = namedWidget<QLineEdit>(dialog, "lineEdit_tool_number");
    lineEdit_tool_number->setFixedSize(150, 32);
    horizontalLayout_6->addWidget(label_tool_number);
    horizontalLayout_6->addWidget(lineEdit_tool_number);
    groupBox_metal_properties = namedWidget<QGroupBox>(dialog, "groupBox_metal_properties");
    auto* horizontalLayout_5 = namedLayout<QHBoxLayout>("horizontalLayout_5");
    groupBox_metal_properties->setLayout(horizontalLayout_5);
    rbnNonMetal = namedWidget<QRadioButton>(groupBox_metal_properties, "rbnNonMetal");
    // Radio buttons with the same parent exclude each other by themselves, so having the group box
    // as parent is what makes these two a pair. Checking one here means that a duty is selected
    // from the start.
    rbnNonMetal->setChecked(true);
    rbnMetal = namedWidget<QRadioButton>(groupBox_metal_properties, "rbnMetal");
    horizontalLayout_5->addWidget(rbnNonMetal);
    horizontalLayout_5->addWidget(rbnMetal);
    horizontalLayout_22->addLayout(horizontalLayout_4);
    horizontalLayout_22->addLayout(horizontalLayout_6);
    horizontalLayout_22->addWidget(groupBox_metal_properties);
    verticalLayout_6->addLayout(horizontalLayout_22);

    // Body: tab bar and pages on the left, the preview on the right.
    auto* horizontalLayout_20 = namedLayout<QHBoxLayout>("horizontalLayout_20");
    horizontalLayout_20->setContentsMargins(0, 9, 0, 0);
    auto* verticalLayout_4 = namedLayout<QVBoxLayout>("verticalLayout_4");
    verticalLayout_4->setContentsMargins(0, 6, 0, 0);
    wgtTabBar = namedWidget<QWidget>(dialog, "wgtTabBar");
    wgtTabBar->setMinimumHeight(32);
    auto* horizontalLayout_2 = namedLayout<QHBoxLayout>("horizontalLayout_2");
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    wgtTabBar->setLayout(horizontalLayout_2);
    pushButton = namedWidget<QPushButton>(wgtTabBar, "pushButton");
    pushButton->setMinimumSize(150, 32);
    pushButton_2 = namedWidget<QPushButton>(wgtTabBar, "pushButton_2");
    pushButton_2->setMinimumSize(180, 32);
    // Push buttons are not exclusive by themselves, so the group, exclusive by default, keeps one
    // tab down: pressing one releases the other, and pressing the checked one again leaves it
    // checked. The group is a child of the tab bar and is deleted with it. It is not linked to
    // stackedWidget, so changing the page is up to the code that handles the buttons.
    auto* tabs = new QButtonGroup(wgtTabBar);
    for (QPushButton* tab : {pushButton, pushButton_2}) {
        tab->setCheckable(true);
        tabs->addButton(tab);
    }
    // Must agree with the page selected at the end of setupUi: first button, index 0.
    pushButton->setChecked(true);
    horizontalLayout_2->addWidget(pushButton);
    horizontalLayout_2->addWidget(pushButton_2);
    horizontalLayout_2->addItem(expanding(Qt::Horizontal));
    stackedWidget = namedWidget<QStackedWidget>(dialog, "stackedWidget");
    page = namedWidget<QWidget>(stackedWidget, "page");
    page_2 = namedWidget<QWidget>(stackedWidget, "page_2");
    // The order of these two calls fixes the indexes: page is 0 and page_2 is 1. Both are still
    // empty here and get their layouts further down.
    stackedWidget->addWidget(page);
    stackedWidget->addWidget(page_2);
    verticalLayout_4->addWidget(wgtTabBar);
    verticalLayout_4->addWidget(stackedWidget);
    auto* verticalLayout_2 = namedLayout<QVBoxLayout>("verticalLayout_2");
    verticalLayout_2->setContentsMargins(0, 9, 0, 0);
    label_3 = namedWidget<QLabel>(dialog, "label_3");
    label_3->setMinimumHeight(20);
    label_3->setMaximumHeight(30);
    label_tool_image = namedWidget<QLabel>(dialog, "label_tool_image");
    label_tool_image->setMinimumSize(140, 220);
    label_tool_image->setMaximumSize(150, 230);
    // Drawn as a border image, the picture stretches with the label between 140 x 220 and 150 x
    // 230 without a pixmap being set. The four 4s are the cuts that part the edges from the
    // centre. Showing another picture takes a new style sheet, as setPixmap would not remove this
    // one.
    label_tool_image->setStyleSheet(QStringLiteral(
        "border-image:url(:/images/CutterImg/cutter_qiutou.png) 4 4 4 4 stretch stretch;"));
    // Equal spacers above and below keep the caption and the picture together at the middle of the
    // column's height.
    verticalLayout_2->addItem(expanding(Qt::Vertical));
    verticalLayout_2->addWidget(label_3);
    verticalLayout_2->addWidget(label_tool_image);
    verticalLayout_2->addItem(expanding(Qt::Vertical));
    horizontalLayout_20->addLayout(verticalLayout_4);
    horizontalLayout_20->addLayout(verticalLayout_2);
    verticalLayout_6->addLayout(horizontalLayout_20);

    auto* horizontalLayout_8 = namedLayout<QHBoxLayout>("horizontalLayout_8");
    pushButton_cancel = namedWidget<QPushButton>(dialog, "pushButton_cancel");
    pushButton_ok = namedWidget<QPushButton>(dialog, "pushButton_ok");
    // A shared minimum width keeps a short text from making one button narrower than 70, while a
    // longer translation can still widen it. Neither button is tied to accept or reject in
    // setupUi.
    for (QPushButton* button : {pushButton_cancel, pushButton_ok}) {
        button->setMinimumWidth(70);
        button->setFixedHeight(32);
    }
    // Takes the spare width, which pushes both buttons to the right edge.
    horizontalLayout_8->addItem(expanding(Qt::Horizontal));
    horizontalLayout_8->addWidget(pushButton_cancel);
    horizontalLayout_8->addWidget(pushButton_ok);
    verticalLayout_6->addLayout(horizontalLayout_8);

    // Geometry page.
    auto* horizontalLayout_21 = namedLayout<QHBoxLayout>("horizontalLayout_21");
    page->setLayout(horizontalLayout_21);
    auto* verticalLayout = namedLayout<QVBoxLayout>("verticalLayout");
    auto* verticalLayout_3 = namedLayout<QVBoxLayout>("verticalLayout_3");
    for (QVBoxLayout* column : {verticalLayout, verticalLayout_3}) {
        column->setSpacing(9);
        column->setContentsMargins(2, 9, 2, 9);
    }
    // The items are added empty to fix their number and indexes; retranslateUi gives them their
    // texts. The count of 8 stands there as well, next to the list of names, so a new category has
    // to be added in both places.
    comboBox = namedWidget<CusComboBox>(page, "comboBox");
    for (int i = 0; i < 8; ++i)
        comboBox->addItem(QString());
    // The parent has to be the page on which the field appears, since the stack shows and hides a
    // page together with its children.
    auto spin = [](QWidget* parent, const char* name) {
        return namedWidget<UnitDoubleSpinBox>(parent, name);
    };
    lineEdit_shank_diameter = spin(page, "lineEdit_shank_diameter");
    lineEdit_stickout_length = spin(page, "lineEdit_stickout_length");
    lineEdit_shoulder_length = spin(page, "lineEdit_shoulder_length");
    lineEdit_fluter_length = spin(page, "lineEdit_fluter_length");
    lineEdit_diameter = spin(page, "lineEdit_diameter");
    lineEdit_tip_diameter = spin(page, "lineEdit_tip_diameter");
    lineEdit_angle = spin(page, "lineEdit_angle");
    lineEdit_corner_radius = spin(page, "lineEdit_corner_radius");
    lineEdit_half = spin(page, "lineEdit_half");
    lineEdit_Specification = spin(page, "lineEdit_Specification");
    lineEdit_Thread_Angle = spin(page, "lineEdit_Thread_Angle");
    lineEdit_Pitch = spin(page, "lineEdit_Pitch");
    lineEdit_Drill_Diameter = spin(page, "lineEdit_Drill_Diameter");
    addGeometryRow(verticalLayout, page, label_tool_type, "label_tool_type", comboBox);
    addGeometryRow(verticalLayout, page, label_shank_diameter, "label_shank_diameter",
                   lineEdit_shank_diameter);
    // The spelling of this label is also its object name, so a lookup by name has to use the same
    // letters; the input beside it is spelled differently.
    addGeometryRow(verticalLayout, page, label_stickout_lenght, "label_stickout_lenght",
                   lineEdit_stickout_length);
    addGeometryRow(verticalLayout, page, label_shoulder_length, "label_shoulder_length",
                   lineEdit_shoulder_length);
    addGeometryRow(verticalLayout, page, label_flute_length, "label_flute_length",
                   lineEdit_fluter_length);
    addGeometryRow(verticalLayout, page, label_diameter, "label_diameter", lineEdit_diameter);
    addGeometryRow(verticalLayout_3, page, label_tip_diameter, "label_tip_diameter",
                   lineEdit_tip_diameter);
    addGeometryRow(verticalLayout_3, page, label_angle, "label_angle", lineEdit_angle);
    addGeometryRow(verticalLayout_3, page, label_corner_radius, "label_corner_radius",
                   lineEdit_corner_radius);
    addGeometryRow(verticalLayout_3, page, label_half, "label_half", lineEdit_half);
    // The input's name differs from its caption: lineEdit_Specification holds what the user sees
    // as the thread diameter.
    addGeometryRow(verticalLayout_3, page, label_thread_diameter, "label_thread_diameter",
                   lineEdit_Specification);
    addGeometryRow(verticalLayout_3, page, label_thread_angle, "label_thread_angle",
                   lineEdit_Thread_Angle);
    addGeometryRow(verticalLayout_3, page, label_pitch, "label_pitch", lineEdit_Pitch);
    addGeometryRow(verticalLayout_3, page, label_drill_diameter, "label_drill_diameter",
                   lineEdit_Drill_Diameter);
    // The left column has six rows and the right one eight. Where no label is taller than its 32
    // pixel input, that makes 6 x 32 + 5 x 9 = 237 against 8 x 32 + 7 x 9 = 319 pixels, a gap of
    // two rows. The spacers take up the height left below the last row, so the rows of both
    // columns stay level from the top.
    verticalLayout->addItem(expanding(Qt::Vertical));
    verticalLayout_3->addItem(expanding(Qt::Vertical));
    horizontalLayout_21->addLayout(verticalLayout);
    horizontalLayout_21->addLayout(verticalLayout_3);
    horizontalLayout_21->addItem(expanding(Qt::Horizontal));

    // Materials page.
    auto* gridLayout_2 = namedLayout<QGridLayout>("gridLayout_2");
    page_2->setLayout(gridLayout_2);
    label_2 = namedWidget<QLabel>(page_2, "label_2");
    label_2->setMinimumHeight(20);
    label = namedWidget<QLabel>(page_2, "label");
    label->setMinimumHeight(20);
    label->setMaximumHeight(30);
    listWidget = namedWidget<ExpandableListWidget>(page_2, "listWidget");
    listWidget->setMinimumWidth(100);
    listWidget->setMaximumWidth(200);
    listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy the list opens no menu of its own but emits customContextMenuRequested, so
    // a menu appears only if a handler shows one.
    listWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    gridLayout_2->addWidget(label_2, 0, 0);
    gridLayout_2->addWidget(label, 0, 1);
    gridLayout_2->addWidget(listWidget, 1, 0);
    auto* verticalLayout_5 = namedLayout<QVBoxLayout>("verticalLayout_5");
    verticalLayout_5->setContentsMargins(9, 0, 9, 4);
    checkBoxEnable = namedWidget<QCheckBox>(page_2, "checkBoxEnable");
    checkBoxEnable->setMinimumHeight(25);
    checkBoxEnable->setMaximumHeight(30);
    auto* gridLayout = namedLayout<QGridLayout>("gridLayout");
    gridLayout->setSpacing(16);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    // Only the input column has a stretch factor, so spare width goes to the inputs and not to the
    // captions.
    gridLayout->setColumnStretch(1, 1);
    label_coolant = namedWidget<QLabel>(page_2, "label_coolant");
    comboBox_coolant_type = namedWidget<CusComboBox>(page_2, "comboBox_coolant_type");
    // Empty again until retranslateUi runs. Index 0 becomes no cooling and 1 air cooling, the same
    // numbering that CutterLibWgt::coolantDisplayText reads.
    comboBox_coolant_type->addItem(QString());
    comboBox_coolant_type->addItem(QString());
    lineEdit_step_down = spin(page_2, "lineEdit_step_down");
    lineEdit_step_over = spin(page_2, "lineEdit_step_over");
    lineEdit_step_over_mm = spin(page_2, "lineEdit_step_over_mm");
    lineEdit_spindle_speed = spin(page_2, "lineEdit_spindle_speed");
    lineEdit_feedrate = spin(page_2, "lineEdit_feedrate");
    lineEdit_plunge_feedrate = spin(page_2, "lineEdit_plunge_feedrate");
    label_step_down = namedWidget<QLabel>(page_2, "label_step_down");
    label_step_over = namedWidget<QLabel>(page_2, "label_step_over");
    label_spindle_speed = namedWidget<QLabel>(page_2, "label_spindle_speed");
    label_spindle_speed->setMinimumWidth(100);
    label_feedrate = namedWidget<QLabel>(page_2, "label_feedrate");
    label_plunge_feedrate = namedWidget<QLabel>(page_2, "label_plunge_feedrate");
    // The position in this list is the grid row. A null caption leaves column 0 empty: at row 3,
    // lineEdit_step_over_mm sits under lineEdit_step_over and shares the caption above it. The
    // second pointer of an entry may not be null, since the loop uses it unchecked.
    const QList<QPair<QLabel*, QWidget*>> grid{{label_coolant, comboBox_coolant_type},
                                               {label_step_down, lineEdit_step_down},
                                               {label_step_over, lineEdit_step_over},
                                               {nullptr, lineEdit_step_over_mm},
                                               {label_spindle_speed, lineEdit_spindle_speed},
                                               {label_feedrate, lineEdit_feedrate},
                                               {label_plunge_feedrate, lineEdit_plunge_feedrate}};
    for (int row = 0; row < grid.size(); ++row) {
        if (QLabel* caption = grid[row].first) {
            // Row 0, the coolant caption, keeps its natural size. The others are capped at 120
            // pixels, which leaves room for the 100 pixel minimum already given to the spindle
            // speed caption.
            if (row > 0) {
                caption->setMaximumWidth(120);
                caption->setMinimumHeight(20);
            }
            gridLayout->addWidget(caption, row, 0);
        }
        grid[row].second->setMinimumWidth(100);
        grid[row].second->setFixedHeight(32);
        gridLayout->addWidget(grid[row].second, row, 1);
    }
    pushButtonApply = namedWidget<QPushButton>(page_2, "pushButtonApply");
    pushButtonApply->setMinimumWidth(70);
    pushButtonApply->setFixedHeight(32);
    verticalLayout_5->addWidget(checkBoxEnable);
    verticalLayout_5->addLayout(gridLayout);
    verticalLayout_5->addWidget(pushButtonApply);
    gridLayout_2->addLayout(verticalLayout_5, 1, 1);

    // Each call moves its second widget right behind the first, so every pair starts where the one
    // before ended. Keep the calls in this order: a pair linked too early is torn apart when a
    // later call moves its first widget. The Tab key skips widgets on the hidden page, so one
    // chain can run through both pages.
    QWidget::setTabOrder(lineEdit_tool_number, comboBox);
    QWidget::setTabOrder(comboBox, lineEdit_diameter);
    QWidget::setTabOrder(lineEdit_diameter, lineEdit_angle);
    QWidget::setTabOrder(lineEdit_angle, lineEdit_half);
    QWidget::setTabOrder(lineEdit_half, lineEdit_corner_radius);
    QWidget::setTabOrder(lineEdit_corner_radius, listWidget);
    QWidget::setTabOrder(listWidget, checkBoxEnable);
    QWidget::setTabOrder(checkBoxEnable, lineEdit_step_down);
    QWidget::setTabOrder(lineEdit_step_down, lineEdit_step_over);
    QWidget::setTabOrder(lineEdit_step_over, lineEdit_step_over_mm);
    QWidget::setTabOrder(lineEdit_step_over_mm, lineEdit_spindle_speed);
    QWidget::setTabOrder(lineEdit_spindle_speed, lineEdit_feedrate);
    QWidget::setTabOrder(lineEdit_feedrate, lineEdit_plunge_feedrate);
    QWidget::setTabOrder(lineEdit_plunge_feedrate, pushButton_cancel);

    // Needs every widget and combo box item to exist, hence its place after the building steps.
    retranslateUi(dialog);
    stackedWidget->setCurrentIndex(0);
    // Runs last: it searches the dialog's children for names that match slots called
    // on_name_signal, and a widget created or named later would stay unconnected. Coming after the
    // texts and the initial selections, it also keeps those changes from reaching such slots.
    QMetaObject::connectSlotsByName(dialog);
}

// Follows the member pointers without checks, so setupUi must have filled them. Only captions and
// item texts are replaced; numbers and names the user has entered stay as they are.
void CutterEditDlg::retranslateUi(QDialog* dialog)
{
    // The context string is part of the lookup and has to match the one in the translation files.
    // A text without a translation there comes back as written here.
    auto tr = [](const char* text) { return QCoreApplication::translate("CutterEditDlg", text); };
    dialog->setWindowTitle(tr("Tool Edit"));
    action_enable_material->setText(tr("Enable"));
    action_enable_material->setToolTip(tr("Enable"));
    action_disable_material->setText(tr("Disable"));
    action_disable_material->setToolTip(tr("Disable"));
    label_tool_name->setText(tr("Tool Name"));
    label_tool_number->setText(tr("Tool Number"));
    rbnNonMetal->setText(tr("Non-Metal"));
    rbnMetal->setText(tr("Metal"));
    pushButton->setText(tr("Tool Information"));
    pushButton_2->setText(tr("Tool Machining Parameters"));
    // The escaped bytes belong to the lookup text, so a translation entry has to contain them too.
    label_3->setText(tr("Tool Preview\xEF\xBC\x9A"));
    pushButton_cancel->setText(tr("Cancel"));
    pushButton_ok->setText(tr("OK"));
    label_tool_type->setText(tr("Tool Category"));
    // The place in this array is the item index, so i = 2 is V-Bit and i = 7 is Tapered Ball Nose.
    // Changing the texts in place keeps the current choice, which clearing and refilling the box
    // would lose. Code that goes by the index depends on this order.
    const char* types[] = {"Ball Nose", "Flat End", "V-Bit",  "Engraving",
                           "Bull Nose", "Drill",    "Thread", "Tapered Ball Nose"};
    for (int i = 0; i < 8; ++i)
        comboBox->setItemText(i, tr(types[i]));
    label_shank_diameter->setText(tr("Shank Diameter(DS)"));
    label_stickout_lenght->setText(tr("Stickout Length(LO)"));
    label_shoulder_length->setText(tr("Shoulder Length(LS)"));
    label_flute_length->setText(tr("Fluter Length(LC)"));
    label_diameter->setText(tr("Diameter(DC)"));
    label_tip_diameter->setText(tr("Tip Diameter(D1)"));
    label_angle->setText(tr("Angle(TI)"));
    label_corner_radius->setText(tr("CornerRadius(CR)"));
    label_half->setText(tr("Half Angle(AN)"));
    label_thread_diameter->setText(tr("Thread Diameter(TH)"));
    label_thread_angle->setText(tr("Thread Angle(TA)"));
    label_pitch->setText(tr("Pitch(PI)"));
    label_drill_diameter->setText(tr("Drill Diameter"));
    label_2->setText(tr("Tool Property Materials\xEF\xBC\x9A"));
    label->setText(tr("Tool Property Parameters:"));
    checkBoxEnable->setText(tr("Enable"));
    label_coolant->setText(tr("Coolant Category"));
    comboBox_coolant_type->setItemText(0, tr("No Cooling"));
    comboBox_coolant_type->setItemText(1, tr("Air Cooling"));
    label_step_down->setText(tr("Step Down"));
    label_step_over->setText(tr("Step Over"));
    label_spindle_speed->setText(tr("Spindle Speed"));
    label_feedrate->setText(tr("Feed Rate"));
    label_plunge_feedrate->setText(tr("Plunge Rate"));
    pushButtonApply->setText(tr("Apply"));
}

} // namespace Ui
