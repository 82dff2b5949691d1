/*
 * Builds the widgets of the operation-details dialog in code. setupUi creates them from top to
 * bottom and stores the pointers that the dialog works with, while small helpers create, name and
 * size each kind of widget. Ownership lies with the Qt parents, so the form only refers to the
 * widgets. The object names are part of the contract: the dialog connects its slots by them after
 * setupUi has run.
 */
#include "ui/jobsetup/OperationDetailsDlgForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Looks the text up under this exact context name, so translations have to be filed under the same
// spelling. A text without an entry comes back unchanged.
QString detailsText(const char* text)
{
    return QCoreApplication::translate("OperationDetailsdlg", text);
}

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <typename W> W* detailsNamed(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The size is a minimum, which lets a longer translated caption widen the button.
QPushButton* detailsButton(QWidget* parent, const char* name, const char* text, int w, int h)
{
    auto* b = detailsNamed(new QPushButton(detailsText(text), parent), name);
    b->setMinimumSize(w, h);
    return b;
}

// The initial state is set before the dialog connects anything, so no slot reacts to it.
QCheckBox* detailsCheck(QWidget* parent, const char* name, bool checked)
{
    auto* box = detailsNamed(new QCheckBox(parent), name);
    box->setFixedWidth(20);
    box->setMinimumHeight(20);
    box->setChecked(checked);
    return box;
}

QLabel* detailsLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = detailsNamed(new QLabel(detailsText(text), parent), name);
    label->setFixedHeight(18);
    return label;
}

// One options group: a title button with an optional check box, then an
// optional value label and configuration button.
QWidget* optionGroup(QWidget* page, const char* name, QPushButton** title, const char* titleName,
                     const char* titleText, QCheckBox** check, const char* checkName, bool checked,
                     QLabel** label, const char* labelName, const char* labelText,
                     QPushButton** config, const char* configName)
{
    // title is written without a test and must be given. A null check, label or config leaves that
    // widget out, and its name and text are then not read, so they may be null as well. All parts
    // are children of the group, so enabling or disabling the group acts on them together.
    auto* group = detailsNamed(new QWidget(page), name);
    auto* v = new QVBoxLayout(group);
    auto* head = new QHBoxLayout;
    *title = detailsButton(group, titleName, titleText, 192, 28);
    head->addWidget(*title);
    if (check) {
        *check = detailsCheck(group, checkName, checked);
        head->addWidget(*check);
    }
    v->addLayout(head);
    if (label) {
        *label = detailsLabel(group, labelName, labelText);
        v->addWidget(*label);
    }
    if (config) {
        *config = detailsButton(group, configName, "Config", 220, 32);
        v->addWidget(*config);
    }
    return group;
}

// Puts caption and switch into one container, so the dialog can hide an assist function that a
// model lacks by hiding a single widget.
QWidget* assistSwitchRow(QWidget* page, const char* name, const char* caption,
                         const char* switchName, QCheckBox** toggle)
{
    auto* row = detailsNamed(new QWidget(page), name);
    auto* h = new QHBoxLayout(row);
    // The stretch gives the caption all the spare width and keeps the switches in one column at
    // the right edge.
    h->addWidget(new QLabel(detailsText(caption), row), 1);
    *toggle = detailsNamed(new QCheckBox(row), switchName);
    (*toggle)->setLayoutDirection(Qt::RightToLeft);
    h->addWidget(*toggle);
    return row;
}

} // namespace

// Has to run once before any of the form's pointers is used.
void OperationDetailsDlgForm::setupUi(QWidget* dialog)
{
    dialog->setWindowTitle(detailsText("Operation Details"));
    // The fixed size means the layouts share out a constant area; a new row takes its space from
    // the others.
    dialog->setFixedSize(841, 620);
    auto* v = new QVBoxLayout(dialog);

    widgetTitle = detailsNamed(new QWidget(dialog), "widgetTitle");
    auto* title = new QHBoxLayout(widgetTitle);
    label_Operation_Details = detailsNamed(
        new QLabel(detailsText("Operation details"), widgetTitle), "label_Operation_Details");
    title->addWidget(label_Operation_Details, 1);
    btnImgCloseWindow = detailsNamed(new QPushButton(widgetTitle), "btnImgCloseWindow");
    btnImgCloseWindow->setFixedSize(24, 24);
    title->addWidget(btnImgCloseWindow);
    v->addWidget(widgetTitle);

    label_6 = detailsNamed(new QLabel(dialog), "label_6");
    // An empty label one pixel high serves as the separating line.
    label_6->setFixedHeight(1);
    label_6->setStyleSheet(QStringLiteral("background-color: rgb(229, 231, 233);"));
    v->addWidget(label_6);

    widget = detailsNamed(new QWidget(dialog), "widget");
    widget->setMinimumHeight(200);
    auto* middle = new QHBoxLayout(widget);
    // Stays empty and reserves the space for the map: the dialog copies this label's geometry to
    // the map widget.
    label_2 = detailsNamed(new QLabel(widget), "label_2");
    label_2->setMinimumSize(540, 376);
    middle->addWidget(label_2, 1);
    stackedWidget = detailsNamed(new QStackedWidget(widget), "stackedWidget");
    middle->addWidget(stackedWidget);
    v->addWidget(widget, 1);

    // Created without a parent; the stacked widget takes ownership when the page is added.
    page0Config = detailsNamed(new QWidget, "page0Config");
    auto* options = detailsNamed(new QWidget(page0Config), "widget_5");
    options->setMinimumWidth(250);
    auto* pageLayout = new QVBoxLayout(page0Config);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(options);
    auto* groups = new QVBoxLayout(options);
    // The work origin always applies, so this group gets no check box, only a value label and a
    // configuration button.
    widget_setWorkOrigin = optionGroup(
        options, "widget_setWorkOrigin", &pushButton_SetWorkOrigin, "pushButton_SetWorkOrigin",
        "Set Work Origin", nullptr, nullptr, false, &label_workOrigin, "label_workOrigin",
        "(0,0)from anchor1", &btnBrdrConfigSetWorkOrigin, "btnBrdrConfigSetWorkOrigin");
    // Margin scanning has nothing to configure, so the label and button are left out. It starts
    // checked.
    widget_scanMargin =
        optionGroup(options, "widget_scanMargin", &pushButton_ScanMargin, "pushButton_ScanMargin",
                    "Scan Margin", &checkBox_scanMargin, "checkBox_scanMargin", true, nullptr,
                    nullptr, nullptr, nullptr, nullptr);
    widget_zProbe = optionGroup(
        options, "widget_zProbe", &pushButton_AutomaticZAxis, "pushButton_AutomaticZAxis",
        "Auto Z Probe", &checkBox_ZProbe, "checkBox_ZProbe", true, &label_ZProbe, "label_ZProbe",
        "(0,0) from Path Origin", &btnBrdrConfigAutoZProbe, "btnBrdrConfigAutoZProbe");
    // Starts unchecked, unlike margin and Z probe. The label text agrees with the dialog's
    // defaults of 5, 5 and 5.
    widget_autoLevel =
        optionGroup(options, "widget_autoLevel", &pushButton_AutoLeveling,
                    "pushButton_AutoLeveling", "Auto Leveling", &checkBox_level, "checkBox_level",
                    false, &label_level, "label_level", "X Points: 5 Y Points: 5 Height: 5",
                    &btnBrdrConfigAutoLeveling, "btnBrdrConfigAutoLeveling");
    // The order of this list is the order on the screen.
    for (QWidget* g : {widget_setWorkOrigin, widget_scanMargin, widget_zProbe, widget_autoLevel})
        groups->addWidget(g);
    groups->addStretch();
    // The order of adding fixes the page numbers: options are 0 and assist switches 1. The dialog
    // compares and sets these numbers directly.
    stackedWidget->addWidget(page0Config);

    page1AutoParas = detailsNamed(new QWidget, "page1AutoParas");
    auto* assist = detailsNamed(new QWidget(page1AutoParas), "widget_autoParas");
    auto* assistPage = new QVBoxLayout(page1AutoParas);
    assistPage->setContentsMargins(0, 0, 0, 0);
    assistPage->addWidget(assist);
    auto* rows = new QVBoxLayout(assist);
    // All six rows are created whatever the machine; the dialog shows or hides them once it knows
    // the model.
    container_vacuum = assistSwitchRow(assist, "container_vacuum", "Auto Vacuum",
                                       "chkSwitch_AutoVacuum", &chkSwitch_AutoVacuum);
    container_extout = assistSwitchRow(assist, "container_extout", "Auto ExtOut",
                                       "chkSwitch_AutoExtOut", &chkSwitch_AutoExtOut);
    container_blow = assistSwitchRow(assist, "container_blow", "Auto Blow", "chkSwitch_AutoBlow",
                                     &chkSwitch_AutoBlow);
    container_bedclean = assistSwitchRow(assist, "container_bedclean", "Auto Bed Clean",
                                         "chkSwitch_AutoBedClean", &chkSwitch_AutoBedClean);
    container_staticElecRemoval =
        assistSwitchRow(assist, "container_staticElecRemoval", "Anti-Static ",
                        "chkSwitch_AutoStaticElecRemoval", &chkSwitch_AutoStaticElecRemoval);
    container_delayRecord =
        assistSwitchRow(assist, "container_delayRecord", "Auto DelayRecord",
                        "chkSwitch_AutoDelayRecord", &chkSwitch_AutoDelayRecord);
    for (QWidget* r : {container_vacuum, container_extout, container_blow, container_bedclean,
                       container_staticElecRemoval, container_delayRecord})
        rows->addWidget(r);
    // Takes up the spare height, so the rows that remain visible stay together at the top.
    rows->addStretch();
    stackedWidget->addWidget(page1AutoParas);
    stackedWidget->setCurrentIndex(0);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    // Both buttons belong to the dialog and not to a page, so they serve both pages; the dialog
    // changes their captions as the page and mode change.
    pushButton_Details_Close = detailsButton(dialog, "pushButton_Details_Close", "Close", 97, 32);
    btnTxtMain_Details_Run = detailsButton(dialog, "btnTxtMain_Details_Run", "Run", 97, 32);
    bottom->addWidget(pushButton_Details_Close);
    bottom->addWidget(btnTxtMain_Details_Run);
    v->addLayout(bottom);
}
