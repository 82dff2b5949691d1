/*
 * Builds the alignment page's widget tree in code and writes its source texts. setupUi stacks the
 * sections in one vertical layout, so the order of the calls is the order on the page, and it
 * finishes with retranslateUi, which needs all the widgets to exist. Each optional section has its
 * own frame, which lets the page hide it as a whole. The members are plain pointers: the Qt parent
 * owns each widget, and a layout belongs to the widget or layout it is installed in.
 */
#include "pcb/workflow/alignment/PCBAlignmentWidgetUi.h"

#include "pcb/workflow/PCBMillimeterInput.h"
#include "pcb/workflow/alignment/PCBRegistrationPinDiameterSpinBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Returns the pointer with its own type, so creating, naming and storing fit in one expression.
// Style sheets and findChild go by these names, so changing one can break a rule elsewhere without
// a compile error.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(QWidget* parent, const char* name, bool wrap = false)
{
    // The label starts empty; its text comes from retranslateUi. Wrapping is off unless asked for,
    // which keeps titles and captions on one line.
    auto* result = named(new QLabel(parent), name);
    result->setWordWrap(wrap);
    return result;
}

// A section frame with its vertical layout (spacing 10, margins 12).
QFrame* section(QWidget* parent, const char* name, const char* layoutName, QVBoxLayout*& layout)
{
    // Hands back two objects: the frame as the result and its layout through the reference, which
    // the callers bind to a member. Constructing the layout with the frame installs it there, so
    // no setLayout call is needed.
    auto* frame = named(new QFrame(parent), name);
    layout = named(new QVBoxLayout(frame), layoutName);
    layout->setSpacing(10);
    layout->setContentsMargins(12, 12, 12, 12);
    return frame;
}

void ignoredWidth(QLabel* label)
{
    // Ignored makes the layout disregard the label's own width, so a long translation cannot force
    // the page wider. The stretch of 1 then gives the label the space left in its row.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHorizontalStretch(1);
    label->setSizePolicy(policy);
}

} // namespace

void PCBAlignmentWidgetUi::setupUi(QWidget* page)
{
    // A name the caller has already set is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("PCBAlignmentWidget"));
    // Only a starting size; a layout that contains the page will resize it.
    page->resize(360, 720);

    // Passing the page installs this as its top-level layout. Whatever is added to it later stacks
    // from top to bottom.
    verticalLayoutRoot = named(new QVBoxLayout(page), "verticalLayoutRoot");
    verticalLayoutRoot->setSpacing(12);
    verticalLayoutRoot->setContentsMargins(16, 16, 16, 8);

    labelTitle = label(page, "labelTitle");
    verticalLayoutRoot->addWidget(labelTitle);
    labelDescription = label(page, "labelDescription", true);
    verticalLayoutRoot->addWidget(labelDescription);
    labelStockSize = label(page, "labelStockSize");
    verticalLayoutRoot->addWidget(labelStockSize);
    lineSeparator = named(new QFrame(page), "lineSeparator");
    lineSeparator->setFrameShape(QFrame::HLine);
    lineSeparator->setFrameShadow(QFrame::Sunken);
    verticalLayoutRoot->addWidget(lineSeparator);

    frameInstruction = named(new QFrame(page), "frameInstruction");
    verticalLayoutInstruction =
        named(new QVBoxLayout(frameInstruction), "verticalLayoutInstruction");
    verticalLayoutInstruction->setContentsMargins(10, 10, 10, 10);
    labelInstruction = label(frameInstruction, "labelInstruction", true);
    verticalLayoutInstruction->addWidget(labelInstruction);
    verticalLayoutRoot->addWidget(frameInstruction);

    frameTopObjectMove = section(page, "frameTopObjectMove", "verticalLayoutTopObjectMove",
                                 verticalLayoutTopObjectMove);
    // Hidden until setContext finds that the page is for the Top side.
    frameTopObjectMove->setVisible(false);
    labelTopObjectMoveTitle = label(frameTopObjectMove, "labelTopObjectMoveTitle");
    verticalLayoutTopObjectMove->addWidget(labelTopObjectMoveTitle);
    labelTopObjectMoveDescription =
        label(frameTopObjectMove, "labelTopObjectMoveDescription", true);
    verticalLayoutTopObjectMove->addWidget(labelTopObjectMoveDescription);
    btnMoveTopObjects = named(new QPushButton(frameTopObjectMove), "btnMoveTopObjects");
    // The check state is the move mode itself: the page listens to toggled and answers
    // isTopObjectsMoveActive from isChecked.
    btnMoveTopObjects->setCheckable(true);
    verticalLayoutTopObjectMove->addWidget(btnMoveTopObjects);
    verticalLayoutRoot->addWidget(frameTopObjectMove);

    frameAutoAlignment = section(page, "frameAutoAlignment", "verticalLayoutAutoAlignment",
                                 verticalLayoutAutoAlignment);
    labelAutoAlignmentTitle = label(frameAutoAlignment, "labelAutoAlignmentTitle");
    verticalLayoutAutoAlignment->addWidget(labelAutoAlignmentTitle);
    labelAutoAlignmentStatus = label(frameAutoAlignment, "labelAutoAlignmentStatus", true);
    // Stays hidden until setAlignmentState reports a failure or a need for manual correction.
    labelAutoAlignmentStatus->setVisible(false);
    verticalLayoutAutoAlignment->addWidget(labelAutoAlignmentStatus);
    // Not checkable, unlike the mode buttons: each click requests one run, and there is no state
    // to leave.
    btnAutoAlign = named(new QPushButton(frameAutoAlignment), "btnAutoAlign");
    verticalLayoutAutoAlignment->addWidget(btnAutoAlign);
    verticalLayoutRoot->addWidget(frameAutoAlignment);

    frameBottomCenterAlignment =
        section(page, "frameBottomCenterAlignment", "verticalLayoutBottomCenterAlignment",
                verticalLayoutBottomCenterAlignment);
    labelBottomCenterAlignmentTitle =
        label(frameBottomCenterAlignment, "labelBottomCenterAlignmentTitle");
    verticalLayoutBottomCenterAlignment->addWidget(labelBottomCenterAlignmentTitle);
    labelBottomCenterAlignmentDescription =
        label(frameBottomCenterAlignment, "labelBottomCenterAlignmentDescription", true);
    verticalLayoutBottomCenterAlignment->addWidget(labelBottomCenterAlignmentDescription);
    btnCenterAlignBottom =
        named(new QPushButton(frameBottomCenterAlignment), "btnCenterAlignBottom");
    // Checkable because the mode lasts over two picks, and the page reads the check state to lock
    // automatic alignment meanwhile.
    btnCenterAlignBottom->setCheckable(true);
    verticalLayoutBottomCenterAlignment->addWidget(btnCenterAlignBottom);
    labelBottomCenterAlignmentPrompt =
        label(frameBottomCenterAlignment, "labelBottomCenterAlignmentPrompt", true);
    // Appears only while center alignment is active, when it names the side to pick from next.
    labelBottomCenterAlignmentPrompt->setVisible(false);
    verticalLayoutBottomCenterAlignment->addWidget(labelBottomCenterAlignmentPrompt);
    verticalLayoutRoot->addWidget(frameBottomCenterAlignment);

    frameTopReferenceDisplay =
        section(page, "frameTopReferenceDisplay", "verticalLayoutTopReferenceDisplay",
                verticalLayoutTopReferenceDisplay);
    labelTopReferenceDisplayTitle =
        label(frameTopReferenceDisplay, "labelTopReferenceDisplayTitle");
    verticalLayoutTopReferenceDisplay->addWidget(labelTopReferenceDisplayTitle);
    labelTopReferenceDisplayDescription =
        label(frameTopReferenceDisplay, "labelTopReferenceDisplayDescription", true);
    verticalLayoutTopReferenceDisplay->addWidget(labelTopReferenceDisplayDescription);
    // Created without a parent, so nothing owns it until addLayout below hands it to the section's
    // layout. The widgets put into it already have the frame as their parent.
    horizontalLayoutShowTopReference = named(new QHBoxLayout(), "horizontalLayoutShowTopReference");
    horizontalLayoutShowTopReference->setSpacing(10);
    chkShowTopReference = named(new QCheckBox(frameTopReferenceDisplay), "chkShowTopReference");
    // On from the start, which agrees with the controller: it also shows the Top reference when
    // there is no current page to ask.
    chkShowTopReference->setChecked(true);
    horizontalLayoutShowTopReference->addWidget(chkShowTopReference);
    labelShowTopReference = label(frameTopReferenceDisplay, "labelShowTopReference");
    horizontalLayoutShowTopReference->addWidget(labelShowTopReference);
    // The expanding spacer takes the remaining width and keeps the box and its caption together at
    // the left. The layout takes ownership of the item.
    horizontalLayoutShowTopReference->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayoutTopReferenceDisplay->addLayout(horizontalLayoutShowTopReference);
    verticalLayoutRoot->addWidget(frameTopReferenceDisplay);

    frameRegistrationPins = section(page, "frameRegistrationPins", "verticalLayoutRegistrationPins",
                                    verticalLayoutRegistrationPins);
    labelRegistrationPinsTitle = label(frameRegistrationPins, "labelRegistrationPinsTitle");
    verticalLayoutRegistrationPins->addWidget(labelRegistrationPinsTitle);
    labelPinDescription = label(frameRegistrationPins, "labelPinDescription", true);
    verticalLayoutRegistrationPins->addWidget(labelPinDescription);
    horizontalLayoutRegistrationPinEnable =
        named(new QHBoxLayout(), "horizontalLayoutRegistrationPinEnable");
    horizontalLayoutRegistrationPinEnable->setSpacing(10);
    chkSwitchRegistrationPins =
        named(new QCheckBox(frameRegistrationPins), "chkSwitchRegistrationPins");
    horizontalLayoutRegistrationPinEnable->addWidget(chkSwitchRegistrationPins);
    labelRegistrationPinDiameter =
        label(frameRegistrationPins, "labelRegistrationPinDiameter", true);
    // The caption takes all the spare width of this row, so no spacer is needed here, and as it
    // wraps, a long translation grows downwards.
    ignoredWidth(labelRegistrationPinDiameter);
    horizontalLayoutRegistrationPinEnable->addWidget(labelRegistrationPinDiameter);
    verticalLayoutRegistrationPins->addLayout(horizontalLayoutRegistrationPinEnable);

    // The pin fields share one container so that the switch can show or hide them with a single
    // call. The enabling row stays outside it; otherwise switching the pins off would hide the
    // switch as well.
    widgetRegistrationPinControls =
        named(new QWidget(frameRegistrationPins), "widgetRegistrationPinControls");
    verticalLayoutRegistrationPinControls = named(new QVBoxLayout(widgetRegistrationPinControls),
                                                  "verticalLayoutRegistrationPinControls");
    verticalLayoutRegistrationPinControls->setSpacing(10);
    // The surrounding section already has margins of 12. Zero here keeps the fields in line with
    // the switch above them.
    verticalLayoutRegistrationPinControls->setContentsMargins(0, 0, 0, 0);
    labelDiameter = label(widgetRegistrationPinControls, "labelDiameter");
    verticalLayoutRegistrationPinControls->addWidget(labelDiameter);
    doubleSpinBoxDiameter =
        named(new PCBRegistrationPinDiameterSpinBox(widgetRegistrationPinControls),
              "doubleSpinBoxDiameter");
    verticalLayoutRegistrationPinControls->addWidget(doubleSpinBoxDiameter);
    // One column with each caption above its field: X uses rows 0 and 1, Y uses rows 2 and 3. The
    // column stretch lets the fields fill the width.
    gridLayoutPins = named(new QGridLayout(), "gridLayoutPins");
    gridLayoutPins->setVerticalSpacing(8);
    gridLayoutPins->setColumnStretch(0, 1);
    labelOffsetX = label(widgetRegistrationPinControls, "labelOffsetX");
    ignoredWidth(labelOffsetX);
    gridLayoutPins->addWidget(labelOffsetX, 0, 0);
    doubleSpinBoxOffsetX =
        named(new PCBMillimeterInput(widgetRegistrationPinControls), "doubleSpinBoxOffsetX");
    gridLayoutPins->addWidget(doubleSpinBoxOffsetX, 1, 0);
    labelOffsetY = label(widgetRegistrationPinControls, "labelOffsetY");
    ignoredWidth(labelOffsetY);
    gridLayoutPins->addWidget(labelOffsetY, 2, 0);
    doubleSpinBoxOffsetY =
        named(new PCBMillimeterInput(widgetRegistrationPinControls), "doubleSpinBoxOffsetY");
    gridLayoutPins->addWidget(doubleSpinBoxOffsetY, 3, 0);
    verticalLayoutRegistrationPinControls->addLayout(gridLayoutPins);
    btnPickRegistrationPinPosition =
        named(new QPushButton(widgetRegistrationPinControls), "btnPickRegistrationPinPosition");
    // Stays pressed during placement; a second press, which unchecks it, asks to end the
    // placement.
    btnPickRegistrationPinPosition->setCheckable(true);
    verticalLayoutRegistrationPinControls->addWidget(btnPickRegistrationPinPosition);
    verticalLayoutRegistrationPins->addWidget(widgetRegistrationPinControls);
    verticalLayoutRoot->addWidget(frameRegistrationPins);

    // Absorbs the leftover height. When sections are hidden, the remaining ones stay at the top
    // instead of spreading over the page.
    verticalLayoutRoot->addItem(
        new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Has to come last, because it writes to the widgets through their members without checking
    // for null.
    retranslateUi(page);
}

// Puts back the start texts, not those of the current state. After a repeated call, for instance
// on a language change, setContext and the setters that write button captions must run again, or
// the page shows the neutral title and captions.
void PCBAlignmentWidgetUi::retranslateUi(QWidget* page)
{
    // Uses the same context string as pageText in the page class, so a sentence that occurs in
    // both places needs one translation.
    auto tr = [](const char* text) {
        return QCoreApplication::translate("PCBAlignmentWidget", text);
    };
    page->setWindowTitle(tr("PCB Alignment"));
    labelTitle->setText(tr("Adjust Current Side"));
    labelDescription->setText(
        tr("Place the current PCB objects at the required machining position."));
    // A placeholder until setContext fills in the real length and width.
    labelStockSize->setText(tr("Stock: 0.00 \u00d7 0.00 mm."));
    labelInstruction->setText(tr("Use the Move tool to adjust the current-side objects. "
                                 "Registration-pin offsets remain relative to the stock."));
    labelTopObjectMoveTitle->setText(tr("Top Object Alignment"));
    labelTopObjectMoveDescription->setText(tr("Move the current-side PCB objects while "
                                              "registration-pin offsets remain relative to the "
                                              "stock."));
    btnMoveTopObjects->setText(tr("Move Top objects"));
    labelAutoAlignmentTitle->setText(tr("Automatic Alignment"));
    // The same sentence setAlignmentState falls back to when a face has no message.
    labelAutoAlignmentStatus->setText(tr("Automatic alignment has not been run."));
    btnAutoAlign->setText(tr("Run Automatic Alignment Again"));
    labelBottomCenterAlignmentTitle->setText(tr("Bottom Center Alignment"));
    labelBottomCenterAlignmentDescription->setText(
        tr("Select a Bottom reference, then a Top reference to move all Bottom objects together "
           "in XY."));
    btnCenterAlignBottom->setText(tr("Center to center alignment"));
    // Matches the first step of center alignment; setCenterAlignmentPickSide changes the wording
    // when the Top pick is due.
    labelBottomCenterAlignmentPrompt->setText(tr("Select a Bottom reference object."));
    labelTopReferenceDisplayTitle->setText(tr("Top Reference Display"));
    labelTopReferenceDisplayDescription->setText(
        tr("Show or hide the gray Top objects while aligning Bottom layers."));
    chkShowTopReference->setText(QString());
    labelShowTopReference->setText(tr("Show Top objects"));
    labelRegistrationPinsTitle->setText(tr("Double-sided Dowel Pins"));
    labelPinDescription->setText(tr("Two pins are positioned from the stock edges and mirrored "
                                    "about the vertical centerline of the stock."));
    chkSwitchRegistrationPins->setToolTip(tr("Create registration pins"));
    chkSwitchRegistrationPins->setText(QString());
    labelRegistrationPinDiameter->setText(tr("Create dowel pins"));
    labelDiameter->setText(tr("Diameter"));
    doubleSpinBoxDiameter->setToolTip(tr("Registration pin diameter"));
    labelOffsetX->setText(tr("X inset from stock sides"));
    labelOffsetY->setText(tr("Y inset from stock front"));
    // Lasts only until the first setRegistrationPinPlacementActive call, which writes its own
    // caption for both the active and the idle state.
    btnPickRegistrationPinPosition->setText(tr("Pick left pin position"));
}
