#pragma once
// The base of the diagnosis page's cards: a white card with a header row
// (icon, title, help icon, and at the right whatever control the kind puts
// there) over a content area. A card keeps its own copy of its element, turns
// user actions into machine command texts it emits, and shows each report
// the page hands it.

#include "ui/device/connection/JsonItemConfig.h"
#include "ui/device/connection/MachineStatusData.h"

#include <QVariant>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;
class UiClock;

class AbstractJsonWidget : public QWidget
{
    Q_OBJECT
public:
    AbstractJsonWidget(const JsonItemConfig& config, QWidget* parent = nullptr);

    virtual void updateUi(const MachineStatusData& data) = 0;
    // The control's value; none unless a kind has one.
    virtual QVariant getCurrentValue() const;
    // Rows of the page's two-column grid the card takes.
    virtual int rowSpan() const;

    const JsonItemConfig& config() const { return item; }
    bool shouldBeDisabled(const MachineStatusData& data) const;

    // The clock the hold-offs run on; the system clock unless a test or the
    // page passes its own. Kinds read it when they are built.
    static void setDefaultClock(std::shared_ptr<UiClock> clock);
    static std::shared_ptr<UiClock> defaultClock();

signals:
    void sendCommand(QString cmd);
    void switchClicked(bool on);

protected:
    // Height 48 with the header centred vertically.
    void applySingleRowLayout();
    void setRightControl(QWidget* control);
    QVBoxLayout* contentLayout() const { return content; }

private:
    JsonItemConfig item;
    QVBoxLayout* outer = nullptr;
    QHBoxLayout* header = nullptr;
    QVBoxLayout* content = nullptr;
};
