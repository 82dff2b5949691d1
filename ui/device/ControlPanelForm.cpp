/*
 * Builds the widget tree of the control panel and keeps pointers to the parts that are used later.
 * setupUi() is the entry: it fills a left column from top to bottom, wraps it as the first page of
 * mainPages, and sets a right column with tiles, jog area and controlPages beside it. The build
 * methods take the panel as parent and, for the left column, the layout to append to, so their
 * order of calls is the order on screen. No signal of a button or slider is connected here;
 * widgets without a member are reached by object name, which the style sheet also uses.
 * showControlPage() needs setupUi() to have run.
 */
#include "ui/device/ControlPanelForm.h"

#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/PanelStatusReadOuts.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "widgets/CusComboBox.h"

#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The wizard's fixed height under the diagram.
constexpr int kTaskManagerHeight = 400;

// Looks the text up in the translation context of ControlWidgetDisplayPanel, not in one of this
// form's own. A text with no entry in that context comes back untranslated.
QString formText(const char* source)
{
    return ControlWidgetDisplayPanel::tr(source);
}

QLabel* formLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* made = new QLabel(text, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

void setWidgetShadow(QWidget* widget)
{
    // An effect can serve one widget only, so each call makes a new one; setGraphicsEffect() hands
    // it to the widget and deletes the one it had.
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(0, 0, 0, 46));
    shadow->setOffset(0, 1);
    widget->setGraphicsEffect(shadow);
}

// Sizes a stack to the page it shows rather than to its widest page: the
// job wizard's pages, far wider than the monitor's, would otherwise squeeze
// the panel's other column at a narrow window. The pages not shown are
// left out of the stack's size, also those added later.
class ShownPageWidth : public QObject
{
public:
    // The stack is the parent and so deletes this object; callers need not keep the pointer.
    explicit ShownPageWidth(QStackedWidget* stack) : QObject(stack), m_stack(stack)
    {
        stack->installEventFilter(this);
        connect(stack, &QStackedWidget::currentChanged, this, [this] { follow(); });
        follow();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A page made with the stack as its parent raises ChildAdded before addWidget() has
        // counted it. The LayoutRequest that follows then brings it in.
        if (watched == m_stack &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded))
            follow();
        // The event is only observed; returning true would keep the stack from handling it and
        // stop its own layout work.
        return false;
    }

private:
    // Gives the current page the Preferred width policy and the others Ignored, whose width hint
    // the stack's layout leaves out. Example: with page 0 shown, page 1 is Ignored; on a switch to
    // page 1 the two change places. The vertical policy is left as it was. An empty stack does
    // nothing.
    void follow()
    {
        for (int i = 0; i < m_stack->count(); ++i) {
            QWidget* page = m_stack->widget(i);
            QSizePolicy policy = page->sizePolicy();
            policy.setHorizontalPolicy(i == m_stack->currentIndex() ? QSizePolicy::Preferred
                                                                    : QSizePolicy::Ignored);
            // Changing a policy posts a new LayoutRequest, which leads back here through the event
            // filter. It settles because setSizePolicy() does nothing when the policy is the same,
            // so a second pass posts no more. A change here that alters the pages on every pass
            // would loop.
            page->setSizePolicy(policy);
        }
    }

    QStackedWidget* m_stack;
};

// The labels of the lamps: the picture comes from the style sheet alone.
QLabel* lamp(QWidget* parent, QHBoxLayout* row, const char* name, const char* captionName,
             const QString& caption)
{
    auto* icon = new QLabel(parent);
    icon->setObjectName(QLatin1String(name));
    // The label has no text or pixmap, so without a fixed size it would take no room in the row.
    icon->setFixedSize(14, 14);
    row->addWidget(icon);
    row->addWidget(formLabel(parent, captionName, caption));
    return icon;
}

} // namespace

void ControlPanelForm::setupUi(QWidget* panel, PanelStatusReadOuts& readOuts)
{
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    // Left the preview with its filter buttons and slider, below it the
    // job's file and progress; right the text pages and console.
    auto* left = new QVBoxLayout;
    // The left column has no parent widget yet. Its widgets are made as children of the panel and
    // move to the monitor page once buildMainPages() installs the layout there.
    buildMonitorTop(panel, left, readOuts);
    viewArea = new QWidget(panel);
    viewArea->setObjectName(QStringLiteral("widget_6"));
    viewArea->setMinimumSize(200, 200);
    // viewArea is given no layout here, so no layout resizes the preview along with it.
    preview = new GCodeGLWidget(viewArea);
    preview->setObjectName(QStringLiteral("gcodeGLWidget"));
    left->addWidget(viewArea, 1);
    buildPlayerRow(panel, left);
    buildProgressArea(panel, left);
    buildRunArea(panel, left);
    // Must run before the next line, as it is what sets mainPages. The stretch of 3 here against 2
    // for the right column shares the width as 3 to 2 where the minimum sizes allow: about 600 and
    // 400 of 1000 pixels.
    layout->addWidget(buildMainPages(panel, left), 3);
    new ShownPageWidth(mainPages);

    // Right the jog area over the text pages and console.
    auto* right = new QVBoxLayout;
    right->addWidget(readOuts.buildTiles(panel, panel));
    right->addWidget(buildNavigationArea(panel));
    right->addWidget(buildControlPages(panel), 1);
    // As with mainPages, controlPages is set by the call before it. Pages added to the stack later
    // are still followed.
    new ShownPageWidth(controlPages);
    layout->addLayout(right, 2);
}

void ControlPanelForm::buildMonitorTop(QWidget* panel, QBoxLayout* into,
                                       PanelStatusReadOuts& readOuts)
{
    auto* top = new QHBoxLayout;
    toolButton = new QPushButton(formText("Tools"), panel);
    toolButton->setObjectName(QStringLiteral("pushButton_KnifeWorkSetting"));
    toolPathButton = new QPushButton(formText("Toolpaths"), panel);
    toolPathButton->setObjectName(QStringLiteral("pushButton_ToolPathSetting"));
    // Both buttons start disabled, and nothing in this form enables them.
    toolButton->setEnabled(false);
    toolPathButton->setEnabled(false);
    top->addStretch();
    top->addWidget(readOuts.buildStorageText(panel));
    top->addWidget(readOuts.buildStorageGauge(panel));
    cameraToggle = new QCheckBox(formText("Camera"), panel);
    cameraToggle->setObjectName(QStringLiteral("radioButton_OpenCamera"));
    top->addWidget(cameraToggle);
    // The recording switch beside the camera's, with its time.
    auto* record = new QCheckBox(formText("Record"), panel);
    // No member keeps this switch, so code outside this function has to find it by this object
    // name. Renaming it breaks such a lookup without a compile error.
    record->setObjectName(QStringLiteral("radioButton_StartRecode"));
    top->addWidget(record);
    recordingTime = formLabel(panel, "label_videoRecodeTime", QStringLiteral("00:00:00"));
    // A hidden widget takes no room in a layout, so the row closes up until the time is shown.
    recordingTime->setVisible(false);
    top->addWidget(recordingTime);
    top->addWidget(toolButton);
    top->addWidget(toolPathButton);
    into->addLayout(top);
}

void ControlPanelForm::buildPlayerRow(QWidget* panel, QBoxLayout* into)
{
    playSlider = new QSlider(Qt::Horizontal, panel);
    playSlider->setObjectName(QStringLiteral("sliderGcodePlay"));
    playSlider->setRange(0, 1000);
    auto* row = new QHBoxLayout;
    // Pictures only: the style sheet draws each button by its object name.
    auto button = [panel](const char* name, const QString& tip) {
        auto* made = new QPushButton(panel);
        made->setObjectName(QLatin1String(name));
        made->setToolTip(tip);
        made->setFixedSize(24, 24);
        return made;
    };
    // Just the play button is kept in a member; the other four are reachable by object name alone.
    playButton = button("btnGcodePlayOrStop", formText("Play"));
    row->addWidget(playButton);
    row->addWidget(button("btnPlayToStart", formText("To start")));
    row->addWidget(playSlider, 1);
    row->addWidget(button("btnPlayToEnd", formText("To end")));
    row->addWidget(button("btnPlaySpeedDown", formText("Slower")));
    playSpeed = new CusComboBox(panel);
    playSpeed->setObjectName(QStringLiteral("cmbPlaySpeed"));
    playSpeed->addItems({QStringLiteral("0.25"), QStringLiteral("0.5"), QStringLiteral("1"),
                         QStringLiteral("1.25"), QStringLiteral("1.5"), QStringLiteral("2"),
                         QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("10"),
                         QStringLiteral("16")});
    // Finds normal speed by its text, so the list can gain entries before it without a change
    // here. The match is exact: "1" gives index 2 and is not confused with "1.25" or "10".
    playSpeed->setCurrentIndex(playSpeed->findText(QStringLiteral("1")));
    row->addWidget(playSpeed);
    row->addWidget(button("btnPlaySpeedUp", formText("Faster")));
    into->addLayout(row);
}

void ControlPanelForm::buildProgressArea(QWidget* panel, QBoxLayout* into)
{
    auto* area = new QWidget(panel);
    area->setObjectName(QStringLiteral("widget_Containers_Strage"));
    auto* column = new QVBoxLayout(area);
    auto* head = new QHBoxLayout;
    head->addWidget(formLabel(area, "label_Processing", formText("Processing progress")));
    head->addStretch();
    openButton = new QPushButton(formText("Open"), area);
    openButton->setObjectName(QStringLiteral("btnOpenGCode"));
    head->addWidget(openButton);
    column->addLayout(head);

    auto* body = new QHBoxLayout;
    thumbnail = formLabel(area, "lblThumbnail", QString());
    // The fixed size holds the place while no picture is set, so the facts beside it do not shift
    // when one arrives.
    thumbnail->setFixedSize(96, 96);
    thumbnail->setAlignment(Qt::AlignCenter);
    body->addWidget(thumbnail);
    auto* facts = new QGridLayout;
    name = formLabel(area, "lblGCodeName", formText("N/A"));
    // The grid has four columns: captions in column 0, values from column 1. The name spans all
    // four, the values of the shown rows three.
    facts->addWidget(name, 0, 0, 1, 4);
    // The line read-out is kept but not shown, as on the full panel.
    QLabel* linesCaption = formLabel(area, "label_linenumber", formText("Number of lines:"));
    playLines = formLabel(area, "lblGCodePlayLines", QStringLiteral("0/0"));
    // An explicit hide() lasts when the panel itself is shown, whereas a child that was never
    // hidden would appear with it. With both cells hidden, row 1 takes up no height for them.
    linesCaption->hide();
    playLines->hide();
    facts->addWidget(linesCaption, 1, 0);
    facts->addWidget(playLines, 1, 1);
    // The full-width colon is part of the source text and so of the translation key; replacing it
    // with a plain one loses the existing translation.
    facts->addWidget(formLabel(area, "label_progress", formText("Progress\uFF1A")), 2, 0);
    progressValue = formLabel(area, "lblProgressValue", QStringLiteral("0%"));
    facts->addWidget(progressValue, 2, 1, 1, 3);
    progressBar = new QProgressBar(area);
    progressBar->setObjectName(QStringLiteral("progressBar_Process"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    // The bar is 8 pixels high, too low for text; the percentage stands in progressValue above it.
    // The two are separate widgets and have to be updated together.
    progressBar->setTextVisible(false);
    progressBar->setFixedHeight(8);
    facts->addWidget(progressBar, 3, 0, 1, 4);
    // The two times one under the other: side by side their captions
    // need more than the column has beside the jog area at a narrow window.
    facts->addWidget(formLabel(area, "label_elatime", formText("Elapsed time:")), 4, 0);
    elapsedTime = formLabel(area, "lblElaTime", QStringLiteral("0h0m0s"));
    facts->addWidget(elapsedTime, 4, 1, 1, 3);
    facts->addWidget(formLabel(area, "label_esttime", formText("Remaining time:")), 5, 0);
    remainingTime = formLabel(area, "lblEstTime", QStringLiteral("0h0m0s"));
    facts->addWidget(remainingTime, 5, 1, 1, 3);
    // Spare width goes to columns 1 and 3, so the caption column stays as wide as its longest
    // text.
    facts->setColumnStretch(1, 1);
    facts->setColumnStretch(3, 1);
    // The job's controls: one button pauses and resumes, End aborts the
    // job, Stop halts the machine at once.
    auto* controls = new QHBoxLayout;
    auto control = [area](const char* objectName, const QString& tip) {
        auto* button = new QPushButton(area);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setToolTip(tip);
        button->setMinimumSize(30, 30);
        return button;
    };
    pauseButton = control("btnImgProgressPause", formText("Pause"));
    endButton = control("btnImgProgressEnd", formText("End"));
    stopButton = control("btnImgProgressStop", formText("Stop"));
    // Overrides the minimum width of 30 set in the lambda; the minimum height of 30 still holds.
    stopButton->setFixedWidth(32);
    // End alone starts disabled; Pause and Stop can be clicked from the beginning.
    endButton->setEnabled(false);
    controls->addWidget(pauseButton);
    controls->addWidget(endButton);
    controls->addWidget(stopButton);
    controls->addStretch();
    facts->addLayout(controls, 6, 0, 1, 4);
    body->addLayout(facts, 2);
    column->addLayout(body);
    into->addWidget(area);
}

void ControlPanelForm::buildRunArea(QWidget* panel, QBoxLayout* into)
{
    auto* area = new QWidget(panel);
    area->setObjectName(QStringLiteral("widget_Preparation"));
    // The lamps over Start: in one row they need more than the column has
    // beside the jog area at a narrow window.
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    // The three calls append to the same row, so their order is the order on screen. The members
    // keep the icons; the captions are reached by name.
    scanMarginLamp =
        lamp(area, row, "label_Profile_Icon", "label_scanmargin", formText("Scan Margin"));
    zProbeLamp = lamp(area, row, "label_Detection_Icon", "label_zprobe", formText("Auto Z Probe"));
    levelingLamp = lamp(area, row, "label_Leveling_Icon", "label_level", formText("Auto-Level"));
    row->addStretch();
    auto* startRow = new QHBoxLayout;
    startRow->addStretch();
    startButton = new QPushButton(formText("Start"), area);
    startButton->setObjectName(QStringLiteral("btnTxtMain_Start_Progress"));
    startButton->setMinimumWidth(96);
    startRow->addWidget(startButton);
    column->addLayout(startRow);
    into->addWidget(area);
}

QStackedWidget* ControlPanelForm::buildMainPages(QWidget* panel, QBoxLayout* monitor)
{
    mainPages = new QStackedWidget(panel);
    mainPages->setObjectName(QStringLiteral("stackedWidget_main"));

    auto* monitorPage = new QWidget(mainPages);
    monitorPage->setObjectName(QStringLiteral("page_monitor"));
    monitor->setContentsMargins(0, 0, 0, 0);
    // Installing the layout makes the page the parent of the widgets in it, nested rows included.
    // Until now they were children of the panel; from here on they show and hide with this page. A
    // widget can have one layout only, so the page must not have been given another.
    monitorPage->setLayout(monitor);
    mainPages->addWidget(monitorPage);

    // Added second, so this page has index 1 and the monitor page index 0. Code that switches by
    // index depends on this order.
    auto* diagramPage = new QWidget(mainPages);
    diagramPage->setObjectName(QStringLiteral("page_machineDiagram"));
    auto* column = new QVBoxLayout(diagramPage);
    column->setContentsMargins(0, 0, 0, 0);
    auto* painter = new QWidget(diagramPage);
    painter->setObjectName(QStringLiteral("wgtMachinePainter"));
    auto* painterColumn = new QVBoxLayout(painter);
    painterColumn->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(painter);
    header->setObjectName(QStringLiteral("widget_7"));
    auto* headerRow = new QVBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(formLabel(header, "label_machineDiagram", formText("Machine Diagram")));
    painterColumn->addWidget(header);
    machineDiagram = new MachineDiagramWidget(painter);
    machineDiagram->setObjectName(QStringLiteral("widget_machineDiagram"));
    painterColumn->addWidget(machineDiagram, 1);
    // The stretch gives the diagram whatever height is left over by the wizard, whose height is
    // fixed below.
    column->addWidget(painter, 1);

    taskManager = new MachiningTaskManager(diagramPage);
    taskManager->setObjectName(QStringLiteral("wgtMachineTaskManager"));
    taskManager->setFixedHeight(kTaskManagerHeight);
    column->addWidget(taskManager);
    mainPages->addWidget(diagramPage);
    mainPages->setCurrentIndex(0);
    return mainPages;
}

QWidget* ControlPanelForm::buildNavigationArea(QWidget* panel)
{
    navigation = new QWidget(panel);
    navigation->setObjectName(QStringLiteral("widget_navigation"));
    navigation->setMinimumHeight(200);
    navigation->setMaximumHeight(210);
    auto* row = new QHBoxLayout(navigation);
    row->setContentsMargins(0, 0, 0, 0);
    // Left empty here, as a reserved square. Its 180 by 180 equals the largest size that the round
    // jog pad allows itself.
    sector = new QWidget(navigation);
    sector->setObjectName(QStringLiteral("widget_sector"));
    sector->setFixedSize(180, 180);
    row->addWidget(sector);

    auto* axes = new QWidget(navigation);
    axes->setObjectName(QStringLiteral("widget_3"));
    axes->setFixedHeight(180);
    auto* grid = new QGridLayout(axes);
    grid->setContentsMargins(0, 0, 0, 0);
    auto button = [axes](const char* objectName, const QString& text) {
        auto* b = new QPushButton(text, axes);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setMinimumSize(71, 32);
        b->setMaximumHeight(48);
        return b;
    };
    auto stepBox = [axes](const char* objectName, const QStringList& items) {
        auto* box = new CusComboBox(axes);
        box->setObjectName(QString::fromLatin1(objectName));
        box->setMinimumSize(75, 32);
        box->setMaximumHeight(36);
        box->addItems(items);
        // The first entry is the starting step, so the order of the lists matters: 90 for A and 10
        // for Z.
        box->setCurrentIndex(0);
        return box;
    };
    QPushButton* subA = button("btnSubA", formText("A-"));
    QPushButton* addZ = button("btnAddZ", formText("Z+"));
    // Use the member rather than a lookup by name: the round jog pad's step box has the object
    // name "comboBox" too, and findChild() from a common ancestor could return either.
    aStepBox = stepBox("comboBox", {QStringLiteral("90"), QStringLiteral("10"), QStringLiteral("1"),
                                    QStringLiteral("0.1")});
    zStepBox =
        stepBox("comboBox_2", {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0.1"),
                               QStringLiteral("0.01"), QStringLiteral("0.005")});
    QPushButton* addA = button("btnAddA", formText("A+"));
    QPushButton* subZ = button("btnSubZ", formText("Z-"));
    // The two columns run in opposite directions: A has minus on top and plus at the bottom, Z has
    // plus on top and minus at the bottom. The step box of each axis sits between its buttons.
    grid->addWidget(subA, 0, 0);
    grid->addWidget(addZ, 0, 1);
    grid->addWidget(aStepBox, 1, 0);
    grid->addWidget(zStepBox, 1, 1);
    grid->addWidget(addA, 2, 0);
    grid->addWidget(subZ, 2, 1);
    // The casts give the braced list a single element type; with QPushButton and CusComboBox
    // pointers mixed, the loop could not deduce one.
    for (QWidget* widget : {static_cast<QWidget*>(addA), static_cast<QWidget*>(addZ),
                            static_cast<QWidget*>(aStepBox), static_cast<QWidget*>(zStepBox),
                            static_cast<QWidget*>(subA), static_cast<QWidget*>(subZ)})
        setWidgetShadow(widget);
    row->addWidget(axes, 1);
    return navigation;
}

QStackedWidget* ControlPanelForm::buildControlPages(QWidget* panel)
{
    controlPages = new QStackedWidget(panel);
    controlPages->setObjectName(QStringLiteral("stackedWidget_control"));
    auto* page = new QWidget(controlPages);
    page->setObjectName(QStringLiteral("page_MDI"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);

    auto* group = new QWidget(page);
    group->setObjectName(QStringLiteral("widget_btnGroup"));
    group->setMaximumHeight(170);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    // Makes a button, places it in the grid and returns it. Most callers drop the result, as the
    // grid's widget owns the button and its object name is enough to find it.
    auto command = [group, grid](const char* objectName, const QString& text, int row, int col) {
        auto* button = new QPushButton(text, group);
        button->setObjectName(QLatin1String(objectName));
        button->setMinimumWidth(120);
        button->setMaximumWidth(195);
        grid->addWidget(button, row, col);
        return button;
    };
    quickMoveButton = command("btnTxt_QuickMove", formText("QuickMove..."), 0, 0);
    command("btnTxt_Unlock", formText("Unlock"), 0, 1);
    command("btnTxt_SetOrigin", formText("Set Origin"), 1, 0);
    command("btnTxt_Reset", formText("Reset"), 1, 1);
    probeButton = command("btnTxt_3DProbe", formText("3D Probe"), 2, 0);
    command("btnTxt_AutoProbe", formText("Auto Probe"), 2, 1);
    command("btnTxt_WpPairing", formText("Pairing Wireless Probe"), 3, 0);
    QPushButton* vision = command("btnTxt_VisionCal", formText("Vision Calibration"), 3, 1);
    // Disabled and hidden are separate states: showing the button later does not make it
    // clickable. While it is hidden, its cell beside the pairing button stays empty.
    vision->setEnabled(false);
    vision->hide();
    column->addWidget(group);

    auto* header = new QHBoxLayout;
    header->addWidget(formLabel(page, "label_Operation_Details", formText("Operation Details")));
    header->addStretch();
    collapseButton = new QPushButton(page);
    collapseButton->setObjectName(QStringLiteral("btnCollapseExpand"));
    collapseButton->setFixedSize(20, 20);
    header->addWidget(collapseButton);
    column->addLayout(header);

    gcodeText = new DisplayGCodeMDIWdg(page);
    gcodeText->setObjectName(QStringLiteral("widget_GcodeMDI"));
    // The stretch lets the text area take the height that the button group, limited to 170, and
    // the header row leave.
    column->addWidget(gcodeText, 1);
    controlPages->addWidget(page);
    controlPages->setCurrentWidget(page);
    return controlPages;
}

// Switches to a page by its object name, for example "page_MDI". An unknown name leaves the
// current page as it is and reports nothing. The search goes through all descendants, not just the
// pages, so the name must be that of a page itself: setCurrentWidget() accepts only widgets that
// the stack contains.
void ControlPanelForm::showControlPage(const char* name) const
{
    if (auto* page = controlPages->findChild<QWidget*>(QLatin1String(name)))
        controlPages->setCurrentWidget(page);
}
