// The control panel's jog area (the round jog pad with the A and Z
// buttons), its work-origin command and the run requests of the
// machining-task flow. The panel sends nothing itself: each request
// leaves through a signal.

#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/CNC.h"
#include "ui/device/CircularControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/WorkOriginCommand.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/TaskFlowRunConfigs.h"
#include "widgets/CusComboBox.h"

#include <QColor>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// Reads the step from the box's text, with a decimal point whatever the user's locale: "0.005"
// gives 0.005, while "0,5" or an empty text gives 0. The jog slots do not filter a zero step; it
// still goes out with the signal.
double stepOf(const CusComboBox* box)
{
    bool ok = false;
    const double step = box->currentText().toDouble(&ok);
    return ok ? step : 0.0;
}

// The widget takes ownership of the effect and can hold only one, so each widget needs its own
// shadow. An alpha of 46 out of 255 gives a black of about 18 percent.
void setWidgetShadow(QWidget* widget)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(0, 0, 0, 46));
    shadow->setOffset(0, 1);
    widget->setGraphicsEffect(shadow);
}

// Read anew for each run request, so the extent is the one held at that moment and not one kept
// from an earlier program.
ProgramExtent loadedProgramExtent()
{
    return {CNC::vars.value("xmin"), CNC::vars.value("ymin"), CNC::vars.value("xmax"),
            CNC::vars.value("ymax")};
}

} // namespace

QWidget* ControlWidgetDisplayPanel::buildNavigationArea()
{
    m_navigation = new QWidget(this);
    m_navigation->setObjectName(QStringLiteral("widget_navigation"));
    m_navigation->setMinimumHeight(200);
    // The pad and the axis block are both 180 high, so the area keeps 20 to 30 pixels of spare
    // height around them.
    m_navigation->setMaximumHeight(210);
    auto* row = new QHBoxLayout(m_navigation);
    row->setContentsMargins(0, 0, 0, 0);
    auto* sector = new QWidget(m_navigation);
    sector->setObjectName(QStringLiteral("widget_sector"));
    sector->setFixedSize(180, 180);
    row->addWidget(sector);
    __setupCircularWdg(sector);

    auto* axes = new QWidget(m_navigation);
    axes->setObjectName(QStringLiteral("widget_3"));
    axes->setFixedHeight(180);
    auto* grid = new QGridLayout(axes);
    grid->setContentsMargins(0, 0, 0, 0);
    // The names given here are also part of the names of the click slots below, so the two have to
    // change together.
    auto button = [axes](const char* name, const QString& text) {
        auto* b = new QPushButton(text, axes);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(71, 32);
        b->setMaximumHeight(48);
        return b;
    };
    auto stepBox = [axes](const char* name, const QStringList& items) {
        auto* box = new CusComboBox(axes);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumSize(75, 32);
        box->setMaximumHeight(36);
        box->addItems(items);
        box->setCurrentIndex(0);
        return box;
    };
    // The widgets are created in the order they stand in the grid, row by row. Qt's default tab
    // order follows creation, so moving these lines changes how the keyboard steps through them.
    QPushButton* subA = button("btnSubA", tr("A-"));
    QPushButton* addZ = button("btnAddZ", tr("Z+"));
    // The texts double as data: stepOf parses them, so they must stay plain, untranslated numbers.
    // The first entry is the one selected at the start, which is 90 for A and 10 for Z.
    m_aStepBox = stepBox("comboBox", {QStringLiteral("90"), QStringLiteral("10"),
                                      QStringLiteral("1"), QStringLiteral("0.1")});
    m_zStepBox =
        stepBox("comboBox_2", {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0.1"),
                               QStringLiteral("0.01"), QStringLiteral("0.005")});
    QPushButton* addA = button("btnAddA", tr("A+"));
    QPushButton* subZ = button("btnSubZ", tr("Z-"));
    grid->addWidget(subA, 0, 0);
    grid->addWidget(addZ, 0, 1);
    grid->addWidget(m_aStepBox, 1, 0);
    grid->addWidget(m_zStepBox, 1, 1);
    grid->addWidget(addA, 2, 0);
    grid->addWidget(subZ, 2, 1);
    // The casts give the braced list a single element type; with buttons and combo boxes mixed,
    // the loop could not deduce one.
    for (QWidget* widget : {static_cast<QWidget*>(addA), static_cast<QWidget*>(addZ),
                            static_cast<QWidget*>(m_aStepBox), static_cast<QWidget*>(m_zStepBox),
                            static_cast<QWidget*>(subA), static_cast<QWidget*>(subZ)})
        setWidgetShadow(widget);
    row->addWidget(axes, 1);
    return m_navigation;
}

// Builds the pad once; a later call returns at once and keeps the first. Adding the pad to the
// layout moves it from the panel to the sector widget, which then owns it. Its signals are tied
// straight to the panel's and pass on unchanged.
void ControlWidgetDisplayPanel::__setupCircularWdg(QWidget* sector)
{
    if (m_circularControl)
        return;
    m_circularControl = new CircularControlWidget(this);
    auto* layout = new QHBoxLayout(sector);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_circularControl);
    connect(m_circularControl, &CircularControlWidget::sigSetJog, this,
            &ControlWidgetDisplayPanel::sigSetJog);
    connect(m_circularControl, &CircularControlWidget::sigSetHomeAllAxes, this,
            &ControlWidgetDisplayPanel::sigSetHomeAllAxes);
}

// The direction travels in the axis name, not in the sign of the step: "Z-" with 10 selected emits
// ("Z-", 10, false). The last flag is true for the A axis and false for Z.
void ControlWidgetDisplayPanel::on_btnAddA_clicked()
{
    emit sigSetJog("A", stepOf(m_aStepBox), true);
}

void ControlWidgetDisplayPanel::on_btnSubA_clicked()
{
    emit sigSetJog("A-", stepOf(m_aStepBox), true);
}

void ControlWidgetDisplayPanel::on_btnAddZ_clicked()
{
    emit sigSetJog("Z", stepOf(m_zStepBox), false);
}

void ControlWidgetDisplayPanel::on_btnSubZ_clicked()
{
    emit sigSetJog("Z-", stepOf(m_zStepBox), false);
}

// The operation-details dialog and the second work-origin dialog also end here. The command
// depends on the machine's status, which is read at the time of the call and not stored.
void ControlWidgetDisplayPanel::onSetWorkOrigin(int anchorIndex, double x, double y)
{
    const QString command =
        workOriginCommand(anchorIndex, x, y, CNCStateManager::getInstance().getCurrentStatus());
    // An empty command means the point was refused: it is logged and nothing is emitted.
    if (command.isEmpty()) {
        qWarning() << "Work origin not set: the point is not a finite number" << anchorIndex << x
                   << y;
        return;
    }
    emit sigExecCommand(command);
}

// Without a view, or with a program type of 0, the answer is no; any other type counts as
// four-axis. It is worked out on each call, so it follows the loaded program.
bool ControlWidgetDisplayPanel::isFourAxisProgram() const
{
    return m_glWidget && m_glWidget->getGCodeType() != 0;
}

void ControlWidgetDisplayPanel::__onTaskScanMarginRequested()
{
    emit sigRunConfig(scanMarginRunConfig(loadedProgramExtent(), isFourAxisProgram()), false);
}

// Adds the program's extent and axis kind to the values chosen in the task flow and passes those
// on as they came. The Z probe request below works the same way but has no grid or clearance
// height.
void ControlWidgetDisplayPanel::__onTaskAutoLevelingRunRequested(int nx, int ny,
                                                                 int clearanceHeight,
                                                                 int zProbeOriginRef,
                                                                 double zProbeOffsetX,
                                                                 double zProbeOffsetY)
{
    emit sigRunConfig(autoLevelingRunConfig(loadedProgramExtent(), isFourAxisProgram(), nx, ny,
                                            clearanceHeight, zProbeOriginRef, zProbeOffsetX,
                                            zProbeOffsetY),
                      false);
}

void ControlWidgetDisplayPanel::__onTaskZProbeRunRequested(int originRef, double offsetX,
                                                           double offsetY)
{
    emit sigRunConfig(
        zProbeRunConfig(loadedProgramExtent(), isFourAxisProgram(), originRef, offsetX, offsetY),
        false);
}
