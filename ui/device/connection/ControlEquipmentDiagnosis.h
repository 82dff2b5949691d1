#pragma once
// The Device page's diagnosis page: the switches, switch-and-slider cards
// and lamps that the diagnosis description lists for the connected model,
// refreshed from every diagnose report; the cards' commands go to the
// machine. Runs on the user-interface thread; the Device page hands it the
// reports from the controller's thread through queued connections.

#include "base/Clock.h"
#include "ui/device/connection/JsonSectionConfig.h"
#include "ui/device/connection/MachineStatusData.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class AbstractJsonWidget;
class MachineController;
class QLabel;
class QVBoxLayout;

class ControlEquipmentDiagnosis : public QWidget
{
    Q_OBJECT
public:
    // Reads "config/interface_config.json" beside the program, else
    // "interface_config.json" in the working directory.
    explicit ControlEquipmentDiagnosis(QWidget* parent = nullptr);
    // Reads the given description file only.
    ControlEquipmentDiagnosis(const QString& descriptionPath, QWidget* parent);
    // Lets go of the watches on registered and stamped widgets first: the
    // page's own children are deleted after its lists.
    ~ControlEquipmentDiagnosis() override;

    // Not owned; null drops the cards' commands.
    void setMachineController(MachineController* controller);
    // Builds the page for a model; -1 and the current model change nothing.
    void initUiForModel(const int& modelCode);
    void updateMachineStatus(const QString& report);

    const QList<JsonSectionConfig>& sections() const { return sectionList; }
    const QList<AbstractJsonWidget*>& widgets() const { return widgetList; }
    const MachineStatusData& statusData() const { return status; }
    QVBoxLayout* contentLayout() const { return content; }

    // A card built elsewhere joins the page: its commands go to the machine,
    // reports reach it, and it is found by its element id until the next
    // rebuild. Null does nothing.
    void registerWidget(AbstractJsonWidget* widget);
    AbstractJsonWidget* widgetById(const QString& id) const { return widgetsById.value(id); }
    // The user just operated `widget` (null: nothing): reports leave it alone
    // for a second.
    void markWidgetAsOperated(QObject* widget);
    // Whether a report may set `widget` now: not while a slider's handle is
    // held down, nor within a second of the user's last operation on it.
    bool shouldUpdateWidget(QObject* widget) const;
    // A status lamp label lit or dark; null does nothing.
    static void __changedLableStatus(QLabel* label, bool on);
    // The clock of the operation stamps: the steady clock unless a test
    // steps its own (none: the steady clock).
    void setMillisecondClock(std::shared_ptr<Clock> clock);

private:
    void buildForm();
    void loadConfigFile(const QString& explicitPath);
    void clearUi();
    void createSection(int index, const QString& title, const QList<JsonItemConfig>& items);
    void sendCommand(const QString& line);

    MachineController* controller = nullptr;
    QList<JsonSectionConfig> sectionList;
    MachineStatusData status;
    int currentModel = -1;
    bool built = false;
    QList<AbstractJsonWidget*> widgetList;
    QHash<QString, AbstractJsonWidget*> widgetsById;
    QHash<const QObject*, qint64> operationStamps;
    QList<QMetaObject::Connection> widgetWatches;
    std::shared_ptr<Clock> clock = Clock::steady();
    QWidget* contentWidget = nullptr;
    QVBoxLayout* content = nullptr;
};
