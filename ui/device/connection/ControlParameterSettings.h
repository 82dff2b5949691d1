#pragma once
// The Device page's parameter page: the machine's controller configuration
// as rows in pages, built from the parameter description. Edits collect as
// pending changes; Apply sends one "config-set sd" line per key, 20 ms
// apart on a timer chain so the user-interface thread never sleeps, and
// keeps every change the controller refused. Two confirmed actions restore
// or save the machine's defaults. User-interface thread only.

#include "ui/device/connection/ParameterConfig.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include <memory>

class AbstractSettingItem;
class ClockTimer;
class MachineController;
class QLabel;
class QPushButton;
class QStackedWidget;
class UiClock;

class ControlParameterSettings : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLineSpacingMs = 20;

    // Reads "config/config.json" beside the program.
    explicit ControlParameterSettings(QWidget* parent = nullptr);
    // Reads the given description file; the timer chain runs on `clock`
    // (the system clock when null).
    ControlParameterSettings(const QString& descriptionPath, std::shared_ptr<UiClock> clock,
                             QWidget* parent);
    ~ControlParameterSettings() override;

    // Not owned; null makes Apply and reloading do nothing.
    void setMachineController(MachineController* controller);
    // Every row from the machine's configuration; drops the pending changes.
    void reloadValues();

    const QMap<QString, QString>& pendingChanges() const { return pending; }
    const QMap<QString, AbstractSettingItem*>& rows() const { return rowsByKey; }
    const QList<QPushButton*>& pageButtons() const { return buttons; }
    QStackedWidget* pages() const { return stack; }
    QPushButton* applyButton() const { return apply; }
    // True while Apply is sending its lines.
    bool isApplying() const { return !queue.isEmpty() || applying; }

signals:
    // After the known-machine table took the machine's new name.
    void sigUpdateMachineName(QString machineWifiName);

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    void onValueChanged(QString key, QString value);
    void onApplyClicked();

private:
    void buildForm();
    void initUi(const QString& descriptionPath);
    void loadJsonConfig(const QString& path);
    QWidget* createSectionWidget(const QString& name, const QList<ParameterConfig>& parameters);
    void createButton(int index, const QString& text);
    void switchPage(int index);
    void updateMachineType(int modelCode);
    void updateApplyEnabled();
    void sendNextLine();
    void finishApply();
    bool send(const QString& line);
    void deleteCurrentDevice();
    void updateMachineWiFiName(const QString& newName);
    // The rows only once a connected machine's values are in them; until
    // then one line says what the page waits for.
    void showWhetherMachineRead();

    MachineController* controller = nullptr;
    std::shared_ptr<UiClock> clock;
    std::unique_ptr<ClockTimer> spacing;
    QMap<QString, QList<ParameterConfig>> parametersBySection;
    QStringList sectionOrder;
    QMap<QString, AbstractSettingItem*> rowsByKey;
    QMap<QString, QString> pending;
    QList<QPushButton*> buttons;
    QList<QPair<QString, QString>> queue;
    bool applying = false;
    bool anyRefused = false;
    bool anyUnsafe = false;
    bool valuesRead = false;

    QWidget* buttonHolder = nullptr;
    QStackedWidget* stack = nullptr;
    QPushButton* apply = nullptr;
    QList<QWidget*> machineParts;
    QLabel* noMachine = nullptr;
};
