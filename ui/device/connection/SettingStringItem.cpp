/*
 * Shows a text value on a button and replaces it through a modal dialog. Ordinary rows keep the
 * accepted text in `stored` and on the button; action rows pass it on through valueChanged() and
 * keep nothing.
 */
#include "ui/device/connection/SettingStringItem.h"

#include "ui/device/connection/ParameterDescription.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QGraphicsDropShadowEffect>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

SettingStringItem::SettingStringItem(const ParameterConfig& config, QWidget* parent)
    : AbstractSettingItem(config, parent)
{
    // The first word of the title labels the button; an empty title gives an empty label.
    const QString firstWord = config.title.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    btn = new QPushButton(firstWord, this);
    btn->setObjectName(QStringLiteral("btnBrdr_"));
    btn->setMinimumHeight(32);
    // Words of up to 7 characters get 112 pixels, and longer ones 16 per character, so 10
    // characters get 160.
    btn->setMinimumWidth(std::max(112, 16 * static_cast<int>(firstWord.size())));
    auto* shadow = new QGraphicsDropShadowEffect(btn);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(0, 0, 0, 26));
    shadow->setOffset(0, 2);
    btn->setGraphicsEffect(shadow);
    connect(btn, &QPushButton::clicked, this, &SettingStringItem::askForText);
    setupLayout(btn);
}

bool SettingStringItem::isActionRow() const
{
    return config().key == QLatin1String("restore") || config().key == QLatin1String("default");
}

void SettingStringItem::updateui()
{
    // Action rows keep their title word on the button, and `stored` stays empty for them.
    if (isActionRow())
        return;
    const QSignalBlocker blocker(this);
    stored = currentValue();
    btn->setText(stored.isEmpty() ? tr("Click to input...") : stored);
}

void SettingStringItem::askForText()
{
    QInputDialog dialog(this);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(tr("Input"));
    dialog.setLabelText(config().desc.isEmpty() ? tr("Please input value:") : config().desc);
    dialog.setTextValue(stored);
    if (config().key == QLatin1String("wifi.machine_name"))
        if (auto* edit = dialog.findChild<QLineEdit*>())
            edit->setMaxLength(kMachineNameLength);
    if (ModalSeam::execDialog(dialog) != QDialog::Accepted)
        return;
    const QString text = dialog.textValue();
    // An empty entry counts as no change, so a value cannot be cleared here. For action rows the
    // comparison never blocks a repeat, because `stored` is empty.
    if (text.isEmpty() || text == stored)
        return;
    // Checked before anything is stored, so a refused text leaves the old value and button in
    // place.
    if (!parameter_description::isSafeCommandValue(text)) {
        MyMessageBox::warning(this, tr("Input"),
                              tr("Line breaks and control characters are not allowed."));
        return;
    }
    // Stored before the signal goes out, so a receiver calling getValue() already gets the new
    // text.
    if (!isActionRow()) {
        stored = text;
        btn->setText(text);
    }
    emit valueChanged(config().key, text);
}
