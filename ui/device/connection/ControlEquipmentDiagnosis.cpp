#include "ui/device/connection/ControlEquipmentDiagnosis.h"

#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/connection/DiagnosisDescription.h"
#include "ui/device/connection/DiagnosisGridPlacement.h"
#include "ui/device/connection/JsonUiCompositeCard.h"
#include "ui/device/connection/JsonUiStateBox.h"
#include "ui/device/connection/JsonUiStateBox2.h"
#include "ui/device/connection/JsonUiSwitch.h"

#include <QDateTime>
#include <QSlider>

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// After a user's operation on a widget, reports leave it alone this long.
constexpr qint64 kOperationWindowMs = 1000;

} // namespace

ControlEquipmentDiagnosis::ControlEquipmentDiagnosis(QWidget* parent)
    : ControlEquipmentDiagnosis(QString(), parent)
{
}

ControlEquipmentDiagnosis::ControlEquipmentDiagnosis(const QString& descriptionPath,
                                                     QWidget* parent)
    : QWidget(parent)
{
    buildForm();
    loadConfigFile(descriptionPath);
}

ControlEquipmentDiagnosis::~ControlEquipmentDiagnosis()
{
    for (const QMetaObject::Connection& watch : widgetWatches)
        disconnect(watch);
}

void ControlEquipmentDiagnosis::buildForm()
{
    setObjectName(QStringLiteral("ControlEquipmentDiagnosis"));
    resize(1442, 1045);
    setWindowTitle(tr("Form"));

    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("widget_ControlEquipmentDiagnosis"));
    frame->setMinimumHeight(40);
    pageLayout->addWidget(frame);

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout"));
    frameLayout->setSpacing(26);
    const int styleBottom = frameLayout->contentsMargins().bottom();
    frameLayout->setContentsMargins(0, 0, 0, styleBottom);

    auto* header = new QWidget(frame);
    header->setObjectName(QStringLiteral("widget"));
    header->setMinimumHeight(17);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    const QMargins defaults = headerLayout->contentsMargins();
    headerLayout->setContentsMargins(40, 26, defaults.right(), defaults.bottom());
    auto* title = new QLabel(tr("Diagnose ( Be careful, do not change except diagnosing "), header);
    title->setObjectName(QStringLiteral("label_Diagnonse_title"));
    QFont font = title->font();
    font.setPointSize(12);
    title->setFont(font);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setMinimumHeight(17);
    title->setMaximumHeight(25);
    headerLayout->addWidget(title);
    frameLayout->addWidget(header);

    auto* line = new QLabel(frame);
    line->setObjectName(QStringLiteral("label_line"));
    line->setMaximumHeight(1);
    frameLayout->addWidget(line);

    auto* scroll = new QScrollArea(frame);
    scroll->setObjectName(QStringLiteral("scrollArea_ControlEquipmentDiagnosis"));
    scroll->setFrameShape(QFrame::StyledPanel);
    scroll->setWidgetResizable(true);
    contentWidget = new QWidget;
    contentWidget->setObjectName(QStringLiteral("scrollAreaWidgetContent"));
    content = new QVBoxLayout(contentWidget);
    content->setObjectName(QStringLiteral("verticalLayout_5"));
    content->setSpacing(24);
    content->setContentsMargins(40, 24, 40, 40);
    scroll->setWidget(contentWidget);
    frameLayout->addWidget(scroll);
}

void ControlEquipmentDiagnosis::loadConfigFile(const QString& explicitPath)
{
    QFile file;
    bool opened = false;
    if (!explicitPath.isEmpty()) {
        file.setFileName(explicitPath);
        opened = file.open(QIODevice::ReadOnly);
    } else {
        file.setFileName(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/config/interface_config.json"));
        opened = file.open(QIODevice::ReadOnly);
        if (!opened) {
            file.setFileName(QStringLiteral("interface_config.json"));
            opened = file.open(QIODevice::ReadOnly);
        }
    }
    if (!opened) {
        qWarning() << "Cannot open interface_config.json";
        return;
    }
    const QByteArray json = file.readAll();
    file.close();
    sectionList = diagnosis_description::readSections(json);
}

void ControlEquipmentDiagnosis::setMachineController(MachineController* machineController)
{
    controller = machineController;
}

void ControlEquipmentDiagnosis::initUiForModel(const int& modelCode)
{
    if (modelCode == -1 || (built && modelCode == currentModel))
        return;
    currentModel = modelCode;
    built = true;
    clearUi();
    int number = 0;
    for (const JsonSectionConfig& section : sectionList) {
        QList<JsonItemConfig> selection;
        for (const JsonItemConfig& item : section.items)
            if (item.section == section.id &&
                diagnosis_description::appliesToModel(item, modelCode))
                selection << item;
        if (selection.isEmpty())
            continue;
        createSection(number, section.title, selection);
        ++number;
    }
    content->addStretch();
}

void ControlEquipmentDiagnosis::clearUi()
{
    while (QLayoutItem* item = content->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    widgetList.clear();
    widgetsById.clear();
}

void ControlEquipmentDiagnosis::createSection(int index, const QString& title,
                                              const QList<JsonItemConfig>& items)
{
    auto* label = new QLabel(title, contentWidget);
    label->setObjectName(QStringLiteral("label_section_title_") + QString::number(index));
    content->addWidget(label);

    auto* container = new QWidget(contentWidget);
    auto* grid = new QGridLayout(container);
    grid->setSpacing(24);
    grid->setContentsMargins(0, 0, 0, 0);

    QHash<QString, JsonItemConfig> sliderOfSwitch;
    for (const JsonItemConfig& item : items)
        if (item.type == QLatin1String("slider") && !item.enableSwitchId.isEmpty())
            sliderOfSwitch.insert(item.enableSwitchId, item);

    QStringList joined;
    QList<AbstractJsonWidget*> placed;
    for (const JsonItemConfig& item : items) {
        if (joined.contains(item.id))
            continue;
        AbstractJsonWidget* widget = nullptr;
        if (item.type == QLatin1String("switch")) {
            const auto slider = sliderOfSwitch.constFind(item.id);
            if (slider != sliderOfSwitch.constEnd()) {
                widget = new JsonUiCompositeCard(item, *slider, container);
                joined << slider->id;
            } else {
                widget = new JsonUiSwitch(item, container);
            }
        } else if (item.type == QLatin1String("StateBox")) {
            widget = new JsonUiStateBox(item, container);
        } else if (item.type == QLatin1String("StateBox2")) {
            widget = new JsonUiStateBox2(item, container);
        }
        if (!widget)
            continue;
        connect(widget, &AbstractJsonWidget::sendCommand, this,
                &ControlEquipmentDiagnosis::sendCommand);
        widgetList << widget;
        placed << widget;
    }

    QList<int> spans;
    for (AbstractJsonWidget* widget : placed)
        spans << widget->rowSpan();
    const QList<DiagnosisGridCell> cells = placeDiagnosisCards(spans);
    for (int i = 0; i < placed.size(); ++i)
        grid->addWidget(placed[i], cells[i].row, cells[i].column, cells[i].rowSpan, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    content->addWidget(container);
}

void ControlEquipmentDiagnosis::sendCommand(const QString& line)
{
    if (!controller)
        return;
    controller->executeCommand(line.toUtf8().toStdString(), false);
}

void ControlEquipmentDiagnosis::updateMachineStatus(const QString& report)
{
    status = MachineStatusData::fromReport(report);
    if (!built)
        return;
    for (AbstractJsonWidget* widget : widgetList)
        widget->updateUi(status);
}

void ControlEquipmentDiagnosis::registerWidget(AbstractJsonWidget* widget)
{
    if (!widget)
        return;
    widgetsById.insert(widget->config().id, widget);
    if (widgetList.contains(widget))
        return;
    widgetList << widget;
    connect(widget, &AbstractJsonWidget::sendCommand, this,
            &ControlEquipmentDiagnosis::sendCommand);
    // A card deleted by its owner leaves the page's lists.
    widgetWatches << connect(widget, &QObject::destroyed, this, [this](QObject* gone) {
        for (auto it = widgetList.begin(); it != widgetList.end();)
            it = static_cast<QObject*>(*it) == gone ? widgetList.erase(it) : std::next(it);
        for (auto it = widgetsById.begin(); it != widgetsById.end();)
            it = static_cast<QObject*>(it.value()) == gone ? widgetsById.erase(it) : std::next(it);
    });
}

void ControlEquipmentDiagnosis::markWidgetAsOperated(QObject* widget)
{
    if (!widget)
        return;
    if (!operationStamps.contains(widget))
        widgetWatches << connect(widget, &QObject::destroyed, this,
                                 [this](QObject* gone) { operationStamps.remove(gone); });
    operationStamps.insert(widget, clock->now());
}

bool ControlEquipmentDiagnosis::shouldUpdateWidget(QObject* widget) const
{
    if (!widget)
        return true;
    if (auto* slider = qobject_cast<QSlider*>(widget); slider && slider->isSliderDown())
        return false;
    const auto stamp = operationStamps.constFind(widget);
    if (stamp == operationStamps.constEnd())
        return true;
    const qint64 now = clock->now();
    return now - stamp.value() >= kOperationWindowMs;
}

void ControlEquipmentDiagnosis::__changedLableStatus(QLabel* label, bool on)
{
    if (!label)
        return;
    label->setStyleSheet(
        on ? QStringLiteral(" image:url(:/images/ControlImage/Control_Light.svg);")
           : QStringLiteral(" image:url(:/images/ControlImage/Control_Unlight.svg);"));
}

void ControlEquipmentDiagnosis::setMillisecondClock(std::shared_ptr<Clock> next)
{
    clock = next ? std::move(next) : Clock::steady();
}
