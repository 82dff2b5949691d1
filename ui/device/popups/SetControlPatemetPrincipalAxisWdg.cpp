/*
 * Shows the spindle values from incoming status records and sends the user's changes of override,
 * vacuum and external output as signals. Status and user write to the same controls, so each user
 * change starts a hold on its control, and sltUpdateSpindleState() leaves that control alone until
 * the hold ends. The slider, the step buttons and the reset button all send through sendScale().
 * The machine model decides which of the two switch rows are visible.
 */
#include "ui/device/popups/SetControlPatemetPrincipalAxisWdg.h"

#include "ui/device/popups/OverrideSliderRow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Limits in percent, shared by the slider row and the step buttons so that both stop at the same
// ends.
constexpr int kMinSpindleScale = 50;
constexpr int kMaxSpindleScale = 200;

QLabel* spindleLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QHBoxLayout* titledRow(QWidget* parent, const char* layoutName, const char* titleName,
                       const QString& title, QLabel* value)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(layoutName));
    QLabel* caption = spindleLabel(parent, titleName, title);
    caption->setFixedHeight(16);
    row->addWidget(caption);
    row->addWidget(value);
    return row;
}

QLabel* spindleSeparator(QWidget* parent, const char* name)
{
    QLabel* line = spindleLabel(parent, name, QString());
    line->setMaximumHeight(2);
    return line;
}

// Returns the whole row, so that caption and switch can be hidden with one call; the check box
// itself comes back through `created`, which must not be null.
QWidget* switchRow(QWidget* parent, const char* rowName, const char* layoutName,
                   const char* titleName, const QString& title, const char* switchName,
                   QCheckBox** created)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QLatin1String(rowName));
    auto* layout = new QHBoxLayout(row);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* caption = spindleLabel(row, titleName, title);
    caption->setMinimumSize(100, 16);
    auto* box = new QCheckBox(row);
    box->setObjectName(QLatin1String(switchName));
    box->setMinimumSize(30, 16);
    // Puts the check mark at the right edge of the row, away from the caption.
    box->setLayoutDirection(Qt::RightToLeft);
    layout->addWidget(caption);
    layout->addWidget(box);
    *created = box;
    return row;
}

} // namespace

SetControlPatemetPrincipalAxisWdg::SetControlPatemetPrincipalAxisWdg(int model, QWidget* parent)
    : DrawerDialogBase(parent)
{
    setObjectName(QStringLiteral("SetControlPatemetPrincipalAxisWdg"));
    setFixedWidth(185);
    resize(185, 266);
    setMinimumHeight(0);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(8);
    column->setContentsMargins(18, 18, 18, 18);

    m_scale = spindleLabel(this, "label", QStringLiteral("100%"));
    m_target = spindleLabel(this, "label_2", QStringLiteral("5000"));
    m_temperature = spindleLabel(this, "label_3", QStringLiteral("25 °C"));
    column->addLayout(
        titledRow(this, "horizontalLayout_5", "label_Title_Scale", tr("Scale:"), m_scale));
    column->addLayout(
        titledRow(this, "horizontalLayout_6", "label_Title_Scale_2", tr("target:"), m_target));
    column->addLayout(
        titledRow(this, "horizontalLayout_7", "label_Title_Scale_3", tr("Temp:"), m_temperature));
    column->addWidget(spindleSeparator(this, "label_line"));
    m_vacuumRow = switchRow(this, "widget_vacuum", "horizontalLayout_2", "label_Title_Scale_4",
                            tr("Auto Vacuum"), "chkSwitch_vacuum", &m_vacuum);
    m_extOutRow = switchRow(this, "widget_extout", "horizontalLayout_3", "label_Title_Scale_5",
                            tr("Auto ExtOut"), "chkSwitch_extout", &m_extOut);
    column->addWidget(m_vacuumRow);
    column->addWidget(m_extOutRow);
    column->addWidget(spindleSeparator(this, "label_line_2"));
    const OverrideSliderRow row = buildOverrideSliderRow(this, kMinSpindleScale, kMaxSpindleScale);
    m_slider = row.slider;
    column->addLayout(row.layout);
    auto* resetRow = new QHBoxLayout;
    resetRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    resetRow->addWidget(popupButton(this, "btnBrdrReset", tr("Reset"), 32));
    column->addLayout(resetRow);

    // Needs the buttons and switches to exist, since it matches them to the on_..._clicked slots
    // by object name. onSliderReleased() does not follow that pattern and is connected by hand
    // below.
    QMetaObject::connectSlotsByName(this);
    setCardShadow();
    updateUIFromModel(model);
    initDrawerHeight();
    connect(m_slider, &QSlider::sliderReleased, this,
            &SetControlPatemetPrincipalAxisWdg::onSliderReleased);
}

// The three holds share one clock. A hold already running still ends by the clock it was started
// with.
void SetControlPatemetPrincipalAxisWdg::setClock(const std::shared_ptr<TimerClock>& clock)
{
    for (UserChangeHold* hold : {&m_sliderHold, &m_vacuumHold, &m_extOutHold})
        hold->setClock(clock);
}

// Applies to holds started from now on; one already running keeps its old length.
void SetControlPatemetPrincipalAxisWdg::setHoldMs(int milliseconds)
{
    for (UserChangeHold* hold : {&m_sliderHold, &m_vacuumHold, &m_extOutHold})
        hold->setHoldMs(milliseconds);
}

// Models 0 and 4 have both switches, model 1 only the external output, models 2 and 3 only the
// vacuum. Any other model leaves the rows as they are, which in a new popup means both are shown.
void SetControlPatemetPrincipalAxisWdg::updateUIFromModel(const int& model)
{
    switch (model) {
    case 0:
    case 4:
        m_vacuumRow->show();
        m_extOutRow->show();
        break;
    case 1:
        m_vacuumRow->hide();
        m_extOutRow->show();
        break;
    case 2:
    case 3:
        m_vacuumRow->show();
        m_extOutRow->hide();
        break;
    default:
        break;
    }
}

void SetControlPatemetPrincipalAxisWdg::sltUpdateSpindleState(CNCStatus state)
{
    m_target->setText(QString::number(state.spindle.targetSpeed, 'g', 6));
    m_temperature->setText(QString::number(state.spindle.temperature, 'f', 1) +
                           QStringLiteral("℃"));
    // setChecked() does not emit clicked(), so taking over the machine's state does not send a
    // command back.
    if (!m_vacuumHold.isHeld())
        m_vacuum->setChecked(state.vacuum.autoVacuum);
    if (!m_extOutHold.isHeld())
        m_extOut->setChecked(state.autoExtOut);
    // A drag has no hold until the handle is released, so the pressed slider is tested too;
    // otherwise a status would pull the handle from under the mouse. This return comes last
    // because the fields above must update regardless.
    if (m_sliderHold.isHeld() || m_slider->isSliderDown())
        return;
    m_scale->setText(QString::number(state.spindle.scalePercent) + QLatin1Char('%'));
    m_slider->setValue(state.spindle.scalePercent);
}

void SetControlPatemetPrincipalAxisWdg::sendScale(int scale)
{
    // Held before the signal goes out, so a status that arrives while receivers run cannot put the
    // old value back.
    m_sliderHold.hold();
    emit sigSendSpindleScale(scale);
}

void SetControlPatemetPrincipalAxisWdg::on_pushButton_Lessen_clicked()
{
    // A step of 10 percent down. A negative result means there is nothing to send, so neither the
    // slider nor the hold changes. The Scale label is not written here; it follows the next status
    // after the hold.
    const int next = steppedOverride(m_slider->value(), -10, kMinSpindleScale, kMaxSpindleScale);
    if (next < 0)
        return;
    m_slider->setValue(next);
    sendScale(m_slider->value());
}

void SetControlPatemetPrincipalAxisWdg::on_pushButton_Add_clicked()
{
    const int next = steppedOverride(m_slider->value(), 10, kMinSpindleScale, kMaxSpindleScale);
    if (next < 0)
        return;
    m_slider->setValue(next);
    sendScale(m_slider->value());
}

void SetControlPatemetPrincipalAxisWdg::on_btnBrdrReset_clicked()
{
    // Sends 100 even if the slider already stands there.
    m_slider->setValue(100);
    sendScale(100);
}

void SetControlPatemetPrincipalAxisWdg::onSliderReleased()
{
    // Runs on release only, so a drag sends one value and not every position it passes.
    sendScale(m_slider->value());
}

void SetControlPatemetPrincipalAxisWdg::on_chkSwitch_vacuum_clicked(bool checked)
{
    // Each switch has its own hold, so changing one does not stop status updates of the other.
    m_vacuumHold.hold();
    emit sigSendSpindleVal(checked, checked ? 1 : 0);
}

void SetControlPatemetPrincipalAxisWdg::on_chkSwitch_extout_clicked(bool checked)
{
    m_extOutHold.hold();
    emit sigExtOutMode(checked);
}
