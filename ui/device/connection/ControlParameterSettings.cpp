/*
 * Builds a settings page from a JSON description, with one stacked page and one button per
 * section, and sends the user's changes to the connected machine. Rows report edits to
 * onValueChanged, which collects them in `pending`; Apply moves the sendable ones to `queue`, and
 * sendNextLine sends them one at a time, spaced by a timer, until finishApply reports the outcome.
 * The "restore" and "default" rows skip that path and send their command after a question. The
 * form is visible only when a connected controller is set and reloadValues has run since it was
 * set; until then a notice takes its place.
 */
#include "ui/device/connection/ControlParameterSettings.h"

#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/LanguageManager.h"
#include "ui/device/connection/ClockTimer.h"
#include "ui/device/connection/KnownMachineEdits.h"
#include "ui/device/connection/ParameterDescription.h"
#include "ui/device/connection/SettingBoolItem.h"
#include "ui/device/connection/SettingNumericItem.h"
#include "ui/device/connection/SettingOptionsItem.h"
#include "ui/device/connection/SettingStringItem.h"
#include "ui/device/connection/SettingTitleItem.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UiClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
// Used in two ways: as the key of the name's edit in `pending`, and to look up the machine's
// present name in CNCStateManager.
const QString kMachineNameKey = QStringLiteral("wifi.machine_name");
const QString kVisionKey = QStringLiteral("atc.vision.enable");
constexpr int kVisionModel = 5;
} // namespace

// Passes no clock; the other constructor then takes the system clock.
ControlParameterSettings::ControlParameterSettings(QWidget* parent)
    : ControlParameterSettings(QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/config/config.json"),
                               nullptr, parent)
{
}

// buildForm has to come before initUi, which adds pages to the stack, buttons to their holder and
// a connection to Apply.
ControlParameterSettings::ControlParameterSettings(const QString& descriptionPath,
                                                   std::shared_ptr<UiClock> uiClock,
                                                   QWidget* parent)
    : QWidget(parent), clock(uiClock ? std::move(uiClock) : UiClock::system())
{
    // The callback captures this page; the page owns the timer, so it does not outlive what it
    // calls.
    spacing = std::make_unique<ClockTimer>(clock, true, [this] { sendNextLine(); });
    buildForm();
    initUi(descriptionPath);
}

ControlParameterSettings::~ControlParameterSettings() = default;

void ControlParameterSettings::buildForm()
{
    setObjectName(QStringLiteral("ControlParameterSettings"));
    resize(1312, 766);
    setWindowTitle(tr("Form"));
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setObjectName(QStringLiteral("verticalLayout_13"));
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("widget_ControlParameterSettings"));
    frame->setMinimumHeight(400);
    pageLayout->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout"));
    frameLayout->setSpacing(24);
    frameLayout->setContentsMargins(0, 18, 0, 10);

    auto* bar = new QWidget(frame);
    bar->setObjectName(QStringLiteral("widget"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName(QStringLiteral("horizontalLayout"));
    barLayout->setSpacing(0);
    barLayout->setContentsMargins(1, 1, 1, 1);
    barLayout->addStretch();
    buttonHolder = new QWidget(bar);
    buttonHolder->setObjectName(QStringLiteral("widget_ParameterSetting"));
    auto* holderLayout = new QHBoxLayout(buttonHolder);
    holderLayout->setObjectName(QStringLiteral("horizontalLayout_9"));
    holderLayout->setSpacing(0);
    holderLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->addWidget(buttonHolder);
    barLayout->addStretch();
    frameLayout->addWidget(bar);

    auto* line = new QLabel(frame);
    line->setObjectName(QStringLiteral("label_line"));
    line->setFixedHeight(1);
    frameLayout->addWidget(line);

    stack = new QStackedWidget(frame);
    stack->setObjectName(QStringLiteral("stackedWidget"));
    frameLayout->addWidget(stack);

    auto* bottom = new QWidget(frame);
    bottom->setObjectName(QStringLiteral("widget_23"));
    bottom->setFixedHeight(32);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setObjectName(QStringLiteral("horizontalLayout_14"));
    bottomLayout->setSpacing(24);
    bottomLayout->setContentsMargins(40, 0, 40, 0);
    bottomLayout->addStretch();
    apply = new QPushButton(tr("Apply"), bottom);
    apply->setObjectName(QStringLiteral("btnTxtMainApply"));
    apply->setFixedSize(97, 32);
    bottomLayout->addWidget(apply);
    frameLayout->addWidget(bottom);

    noMachine = new QLabel(tr("Connect a machine to read and change its parameters."), frame);
    noMachine->setObjectName(QStringLiteral("lblNoMachineParameters"));
    noMachine->setAlignment(Qt::AlignCenter);
    noMachine->setWordWrap(true);
    frameLayout->addWidget(noMachine, 1);
    // These parts and the notice are shown in turn, never together. Apply sits in the bottom part
    // and so disappears with it.
    machineParts = {bar, line, stack, bottom};
    // Comes last because it walks machineParts and uses the notice, which must both exist.
    showWhetherMachineRead();
}

void ControlParameterSettings::showWhetherMachineRead()
{
    // All three are needed: a connected machine whose values have not been read would show rows
    // that do not reflect it.
    const bool read = valuesRead && controller && controller->isConnected();
    for (QWidget* part : qAsConst(machineParts))
        part->setVisible(read);
    noMachine->setVisible(!read);
}

void ControlParameterSettings::showEvent(QShowEvent* event)
{
    // The connection may have changed while the page was hidden, so the choice between form and
    // notice is made again each time it is shown.
    showWhetherMachineRead();
    QWidget::showEvent(event);
}

// The rows must exist before updateMachineType looks for one of them, so the description is loaded
// first.
void ControlParameterSettings::initUi(const QString& descriptionPath)
{
    loadJsonConfig(descriptionPath);
    CNCStateManager& state = CNCStateManager::getInstance();
    connect(&state, &CNCStateManager::sendMachineType, this,
            &ControlParameterSettings::updateMachineType);
    // The signal reports later changes; this call covers a machine type that was known before the
    // page was built.
    updateMachineType(state.getCurrentStatus().info.modelCode);
    // Without a readable description there are no buttons or pages, and nothing is selected.
    if (!buttons.isEmpty())
        switchPage(0);
    connect(apply, &QPushButton::clicked, this, &ControlParameterSettings::onApplyClicked);
}

// Groups the parameters by section and builds a page and a button for each. A parameter without a
// section is left out.
void ControlParameterSettings::loadJsonConfig(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Failed to open config.json";
        return;
    }
    for (const ParameterConfig& parameter : parameter_description::readParameters(file.readAll())) {
        if (parameter.section.isEmpty())
            continue;
        // Tested before the line below, whose operator[] creates the entry. sectionOrder thus
        // keeps each section once, in the order of first appearance.
        if (!parametersBySection.contains(parameter.section))
            sectionOrder << parameter.section;
        parametersBySection[parameter.section] << parameter;
    }
    // Three sections have fixed places at the front; others follow in file order. "Probe",
    // "Advanced", "Basic" in the file gives Basic, Advanced, Probe, as the absent "Restore" is
    // skipped below.
    QStringList pageOrder = {QStringLiteral("Basic"), QStringLiteral("Advanced"),
                             QStringLiteral("Restore")};
    for (const QString& name : sectionOrder)
        if (!pageOrder.contains(name))
            pageOrder << name;
    // Counts only the pages that are built, so a button's index equals its page's index in the
    // stack. Page and button must therefore be added as a pair.
    int index = 0;
    for (const QString& name : pageOrder) {
        const QList<ParameterConfig> parameters = parametersBySection.value(name);
        if (parameters.isEmpty())
            continue;
        stack->addWidget(createSectionWidget(name, parameters));
        createButton(index, LanguageManager::instance().translate(name));
        ++index;
    }
    file.close();
}

QWidget* ControlParameterSettings::createSectionWidget(const QString& name,
                                                       const QList<ParameterConfig>& parameters)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrollArea_") + name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* contents = new QWidget;
    auto* layout = new QVBoxLayout(contents);
    layout->setSpacing(24);
    layout->setContentsMargins(40, 0, 40, 6);
    for (int i = 0; i < parameters.size(); ++i) {
        const ParameterConfig& parameter = parameters[i];
        // A line is drawn above each title except one in the first row, where there is nothing to
        // separate.
        if (parameter.type == ParameterConfig::Title && i > 0) {
            auto* separator = new QLabel(contents);
            separator->setObjectName(QStringLiteral("label_line"));
            separator->setFixedHeight(1);
            layout->addWidget(separator);
        }
        AbstractSettingItem* row = nullptr;
        switch (parameter.type) {
        case ParameterConfig::Title:
            row = new SettingTitleItem(parameter);
            break;
        case ParameterConfig::Numeric:
            row = new SettingNumericItem(parameter);
            break;
        case ParameterConfig::Bool:
            row = new SettingBoolItem(parameter);
            break;
        case ParameterConfig::String:
            row = new SettingStringItem(parameter);
            break;
        case ParameterConfig::Options:
            row = new SettingOptionsItem(parameter);
            break;
        default:
            break;
        }
        // A type without a row class is skipped and leaves no gap in the layout.
        if (!row)
            continue;
        layout->addWidget(row);
        // Rows without a key are shown but not registered: they are not refreshed by reloadValues
        // and their changes are not heard. A key should occur once, since insert keeps only the
        // last row for it.
        if (!parameter.key.isEmpty()) {
            rowsByKey.insert(parameter.key, row);
            connect(row, &AbstractSettingItem::valueChanged, this,
                    &ControlParameterSettings::onValueChanged);
        }
    }
    // Takes up the spare height, so a short page keeps its rows at the top.
    layout->addStretch();
    scroll->setWidget(contents);
    return scroll;
}

void ControlParameterSettings::createButton(int index, const QString& text)
{
    auto* button = new QPushButton(text, buttonHolder);
    // The name is built from the translated text and so can change with the language; a style rule
    // or lookup by this name has to allow for that.
    button->setObjectName(QStringLiteral("btn_ControlParameter_") + text);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setMinimumSize(120, 32);
    button->setMaximumWidth(120);
    connect(button, &QPushButton::clicked, this, [this, index] { switchPage(index); });
    buttonHolder->layout()->addWidget(button);
    buttons << button;
}

void ControlParameterSettings::switchPage(int index)
{
    if (index < 0 || index >= stack->count())
        return;
    stack->setCurrentIndex(index);
    for (int i = 0; i < buttons.size(); ++i) {
        // The button of the open page is checked and disabled, so it shows the selection and
        // cannot be clicked again.
        buttons[i]->setEnabled(i != index);
        buttons[i]->setChecked(i == index);
    }
    // Apply depends on which page is open, so it is decided again after each switch.
    updateApplyEnabled();
}

void ControlParameterSettings::updateApplyEnabled()
{
    // Apply works only on the first two pages, which are Basic and Advanced when the description
    // has both. An empty stack has index -1 and fails the test. While lines are going out, Apply
    // stays off even if new edits arrive.
    apply->setEnabled(!isApplying() && stack->currentIndex() >= 0 && stack->currentIndex() <= 1 &&
                      !pending.isEmpty());
}

void ControlParameterSettings::updateMachineType(int modelCode)
{
    AbstractSettingItem* row = rowsByKey.value(kVisionKey);
    if (!row)
        return;
    row->setVisible(modelCode == kVisionModel);
    if (modelCode == kVisionModel)
        return;
    // The row is hidden now, so an edit made in it earlier is dropped; Apply would otherwise send
    // a change the user can no longer see.
    pending.remove(kVisionKey);
    updateApplyEnabled();
}

void ControlParameterSettings::setMachineController(MachineController* machineController)
{
    controller = machineController;
    // Values read through the former controller say nothing about this one, so the form stays
    // hidden until reloadValues runs. A null controller is accepted and leaves the notice showing.
    valuesRead = false;
    showWhetherMachineRead();
}

void ControlParameterSettings::reloadValues()
{
    if (!controller)
        return;
    for (AbstractSettingItem* row : rowsByKey)
        row->updateui();
    // Cleared after the rows are refreshed, so a valueChanged sent by a refresh does not remain as
    // if it were the user's edit.
    pending.clear();
    apply->setEnabled(false);
    valuesRead = true;
    showWhetherMachineRead();
}

// Sorts a row's report: two keys are commands that ask first and act at once, anything else is an
// edit kept for Apply. The commands do not enter `pending`, so Apply does not send them again.
void ControlParameterSettings::onValueChanged(QString key, QString value)
{
    if (key == QLatin1String("restore")) {
        if (value != QLatin1String("RESTORE"))
            return;
        const int answer = MyMessageBox::question(
            this, tr("Restore Settings"),
            tr("Restoring default settings will immediately delete the current device. This "
               "operation cannot be "
               "undone.\nAfter deletion, you will need to restart the device and software to "
               "complete the setup. "
               "After restart, please rescan and add the device.\nConfirm to continue?"));
        // The controller is tested after the answer, because events are handled while the box is
        // open and it may have changed by then.
        if (answer != QMessageBox::Yes || !controller)
            return;
        send(QStringLiteral("config-restore"));
        deleteCurrentDevice();
        return;
    }
    if (key == QLatin1String("default")) {
        if (value != QLatin1String("DEFAULT"))
            return;
        const int answer = MyMessageBox::question(
            this, tr("Save As Default"), tr("Confirm to save current settings as default?"));
        if (answer == QMessageBox::Yes && controller)
            send(QStringLiteral("config-default"));
        return;
    }
    // A later edit of the same key replaces the earlier one: 10 and then 12 sends only 12.
    pending.insert(key, value);
    updateApplyEnabled();
}

// Copies the edits into a queue, so that changes made while the lines go out do not disturb the
// run. An edit that cannot be sent is also removed from `pending`, or Apply would stay enabled for
// it.
void ControlParameterSettings::onApplyClicked()
{
    if (!controller || isApplying())
        return;
    apply->setEnabled(false);
    applying = true;
    anyRefused = false;
    anyUnsafe = false;
    queue.clear();
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        // A name of exactly kMachineNameLength characters passes; one more is left out.
        if (it.key() == kMachineNameKey &&
            it.value().size() > SettingStringItem::kMachineNameLength)
            continue;
        if (!parameter_description::isSafeCommandValue(it.value())) {
            anyUnsafe = true;
            continue;
        }
        queue << qMakePair(it.key(), it.value());
    }
    // A name too long for the machine and a value that would break the
    // command line can never be sent: they go, as Apply's own answer.
    for (auto it = pending.begin(); it != pending.end();) {
        const bool sendable =
            std::any_of(queue.cbegin(), queue.cend(), [&](const QPair<QString, QString>& line) {
                return line.first == it.key();
            });
        // erase returns the following element, so the walk goes on correctly after a removal.
        // Afterwards `pending` holds the same keys as `queue`.
        it = sendable ? std::next(it) : pending.erase(it);
    }
    // The first line goes out at once. With an empty queue this call goes straight to finishApply.
    sendNextLine();
}

// Sends one line and lets the timer call it again. Two edits go out at 0 and at one spacing;
// finishApply runs after the second spacing, so the last line gets its pause too.
void ControlParameterSettings::sendNextLine()
{
    if (queue.isEmpty()) {
        finishApply();
        return;
    }
    const QPair<QString, QString> change = queue.takeFirst();
    // The two-argument form of arg() fills both places in one pass. Two chained calls would search
    // the inserted key again, and a "%2" inside it would be replaced.
    const bool taken = send(QStringLiteral("config-set sd %1 %2").arg(change.first, change.second));
    if (taken) {
        // An edit made while the lines went out stays pending.
        if (pending.value(change.first) == change.second)
            pending.remove(change.first);
        if (change.first == kMachineNameKey)
            updateMachineWiFiName(change.second);
    } else {
        // A refused edit stays in `pending`, so the user can press Apply again once the machine is
        // connected. The run still goes on with the remaining lines.
        anyRefused = true;
    }
    spacing->start(kLineSpacingMs);
}

void ControlParameterSettings::finishApply()
{
    // Reset before updateApplyEnabled, which keeps Apply off while a run is active; edits that
    // remain can then be applied again. Both happen before a message box opens.
    applying = false;
    updateApplyEnabled();
    // One message per run: if some lines were refused and others held unsafe characters, only the
    // refusal is told.
    if (anyRefused) {
        MyMessageBox::warning(this, tr("Save Settings"),
                              tr("Settings were not sent: not connected to machine."));
        return;
    }
    if (anyUnsafe) {
        MyMessageBox::warning(this, tr("Save Settings"),
                              tr("Line breaks and control characters are not allowed."));
        return;
    }
    MyMessageBox::information(
        this, tr("Save Settings"),
        tr("Settings saved. Restart the device and software for the changes to take effect!"));
}

bool ControlParameterSettings::send(const QString& line)
{
    // False without a controller as well as when the command is not taken, so callers need no test
    // of their own. The text goes out as UTF-8.
    return controller && controller->executeCommand(line.toUtf8().toStdString(), false);
}

void ControlParameterSettings::deleteCurrentDevice()
{
    // The name the machine had before any change: the table's key.
    const QString current = CNCStateManager::getInstance().getValue(kMachineNameKey, QString());
    // The signal carries the old name and is sent only when an entry was really deleted.
    if (known_machine_edits::deleteMachine(current))
        emit sigUpdateMachineName(current);
}

// Carries a new machine name over to the list of known machines, after the machine has taken the
// command. The entry is described by its present name and, where a connection manager exists, by
// the connected address; otherwise the address is empty. The signal then carries the new name,
// unlike in deleteCurrentDevice.
void ControlParameterSettings::updateMachineWiFiName(const QString& newName)
{
    const QString current = CNCStateManager::getInstance().getValue(kMachineNameKey, QString());
    QString address;
    if (controller && controller->connectionManager())
        address = QString::fromStdString(controller->connectionManager()->getConnectAddress());
    if (known_machine_edits::renameMachine(current, newName, address))
        emit sigUpdateMachineName(newName);
}
