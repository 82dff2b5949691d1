#pragma once
// The base of the parameter page's rows: the title and an optional grey
// description at the left, the kind's editor at the right. A row shows the
// machine's value for its key and reports every user edit as
// valueChanged(key, text); refreshing never reports.

#include "ui/device/connection/ParameterConfig.h"

#include <QWidget>

class AbstractSettingItem : public QWidget
{
    Q_OBJECT
public:
    AbstractSettingItem(const ParameterConfig& config, QWidget* parent = nullptr);

    // Shows the machine's current value (or the description's default).
    virtual void updateui() = 0;
    // The editor's value in the form the page sends.
    virtual QString getValue() const = 0;

    const ParameterConfig& config() const { return item; }

signals:
    void valueChanged(QString key, QString newValue);

protected:
    void setupLayout(QWidget* editor);
    // The machine's configuration value of the row's key, else the default.
    QString currentValue() const;

private:
    ParameterConfig item;
};
