/*
 * Shows the laser mode, test switch and power scale and turns the user's operations into signals.
 * Records from the machine enter through sltUpdateLaserState(), which asks for each control
 * whether the user has touched it lately and skips those still held. The mode switch also decides
 * whether the other controls are enabled, both on a click and on a record. Setting the controls
 * from a record emits none of the sending signals, as these hang on clicks and slider releases.
 */
#include "ui/device/popups/SetControlPatemetLaserWdg.h"

#include "ui/device/popups/OverrideSliderRow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

constexpr int kMinLaserScale = 10;
// The slider opens at 100, the upper end here, so "+" does nothing until the value has been
// lowered.
constexpr int kMaxLaserScale = 100;

QLabel* laserLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLabel* thinLine(QWidget* parent, const char* name)
{
    QLabel* line = laserLabel(parent, name, QString());
    // An empty label held to one pixel of height serves as a separator line.
    line->setMaximumHeight(1);
    return line;
}

QCheckBox* laserSwitch(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setLayoutDirection(Qt::LeftToRight);
    return box;
}

} // namespace

SetControlPatemetLaserWdg::SetControlPatemetLaserWdg(QWidget* parent) : DrawerDialogBase(parent)
{
    setObjectName(QStringLiteral("SetControlPatemetLaserWdg"));
    setFixedWidth(195);
    resize(195, 200);
    setMinimumHeight(0);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(8);
    grid->setContentsMargins(18, 18, 18, 18);

    QLabel* scaleTitle = laserLabel(this, "label_Title_Scale", tr("Scale:"));
    scaleTitle->setFixedHeight(16);
    m_scale = laserLabel(this, "label_2", QStringLiteral("100%"));
    grid->addWidget(scaleTitle, 0, 0);
    grid->addWidget(m_scale, 0, 1);
    grid->addWidget(thinLine(this, "label_line"), 1, 0, 1, 4);
    QLabel* modeTitle = laserLabel(this, "label_Title_Scale_2", tr("Enable Laser:"));
    modeTitle->setMinimumSize(85, 16);
    m_laserMode = laserSwitch(this, "chkSwitch_Enble_Laser");
    grid->addWidget(modeTitle, 2, 0);
    grid->addWidget(m_laserMode, 2, 3);
    grid->addWidget(thinLine(this, "label_line_2"), 3, 0, 1, 4);
    QLabel* testTitle = laserLabel(this, "label_Title_Scale_3", tr("Laser Test:"));
    testTitle->setMinimumSize(85, 16);
    m_laserTest = laserSwitch(this, "chkSwitch_Laser");
    grid->addWidget(testTitle, 4, 0);
    grid->addWidget(m_laserTest, 4, 3);
    const OverrideSliderRow row = buildOverrideSliderRow(this, kMinLaserScale, kMaxLaserScale);
    m_slider = row.slider;
    m_lessen = row.lessen;
    m_add = row.add;
    grid->addLayout(row.layout, 5, 0, 1, 4);
    m_reset = popupButton(this, "btnBrdrReset", tr("Reset"), 32);
    grid->addWidget(m_reset, 6, 0, 1, 4);

    // Finds the switches and buttons by object name, so all of them must exist by now, and their
    // names must stay in step with the on_..._clicked slots. The slider has no such slot and is
    // connected by hand.
    QMetaObject::connectSlotsByName(this);
    connect(m_slider, &QSlider::sliderReleased, this, &SetControlPatemetLaserWdg::onSliderReleased);
    // Nothing but the mode itself is reachable until the laser mode is on.
    setDependentControlsEnabled(false);
    setCardShadow();
    initDrawerHeight();
}

void SetControlPatemetLaserWdg::setDependentControlsEnabled(bool laserOn)
{
    // The casts give the list one element type; without them it would mix checkbox, button and
    // slider pointers and the loop would not compile.
    for (QWidget* widget : {static_cast<QWidget*>(m_laserTest), static_cast<QWidget*>(m_add),
                            static_cast<QWidget*>(m_lessen), static_cast<QWidget*>(m_slider),
                            static_cast<QWidget*>(m_reset)})
        widget->setEnabled(laserOn);
}

void SetControlPatemetLaserWdg::sltUpdateLaserState(LaserState laserState)
{
    // Each answer is taken once and used twice below, so the scale label and slider follow a
    // record together or not at all, and so do the mode switch and the enabling of its dependents.
    const bool sliderFree = shouldUpdateWidget(m_slider);
    const bool modeFree = shouldUpdateWidget(m_laserMode);
    if (sliderFree)
        m_scale->setText(QString::number(laserState.scalePercent, 'g', 6) + QLatin1Char('%'));
    // setChecked() does not emit clicked, so the reported state is not sent back as a user
    // command.
    if (modeFree)
        m_laserMode->setChecked(laserState.enabled);
    if (shouldUpdateWidget(m_laserTest))
        m_laserTest->setChecked(laserState.testOn);
    // The cast drops the fraction, which the label keeps: 62.5 reads "62.5%" with the slider at
    // 62.
    if (sliderFree)
        m_slider->setValue(static_cast<int>(laserState.scalePercent));
    // Skipped while the mode switch is held; a record from before the click would otherwise
    // disable the controls the user has just enabled.
    if (modeFree)
        setDependentControlsEnabled(laserState.enabled);
}

void SetControlPatemetLaserWdg::on_chkSwitch_Enble_Laser_clicked(bool checked)
{
    // The second argument is 1 for on and 2 for off, not 0.
    emit sigSendEnbleLaserVal(checked, checked ? 1 : 2);
    // Takes effect at once, without waiting for the machine to report the new mode.
    setDependentControlsEnabled(checked);
    markWidgetAsOperated(m_laserMode);
}

void SetControlPatemetLaserWdg::on_chkSwitch_Laser_clicked(bool checked)
{
    emit sigSendLaserVal(checked);
    // Holds this switch alone; the mode and the slider go on following the records.
    markWidgetAsOperated(m_laserTest);
}

void SetControlPatemetLaserWdg::on_pushButton_Lessen_clicked()
{
    const int next = steppedOverride(m_slider->value(), -10, kMinLaserScale, kMaxLaserScale);
    // With the range of 10 to 100, 20 steps down to 10, while 15 gives -1 and neither moves the
    // slider nor sends anything.
    if (next < 0)
        return;
    m_slider->setValue(next);
    emit sigSendLaserScale(m_slider->value());
}

void SetControlPatemetLaserWdg::on_pushButton_Add_clicked()
{
    const int next = steppedOverride(m_slider->value(), 10, kMinLaserScale, kMaxLaserScale);
    if (next < 0)
        return;
    m_slider->setValue(next);
    emit sigSendLaserScale(m_slider->value());
}

void SetControlPatemetLaserWdg::on_btnBrdrReset_clicked()
{
    m_slider->setValue(100);
    // Goes out on each click, even with the slider already at 100.
    emit sigSendLaserScale(100);
}

void SetControlPatemetLaserWdg::onSliderReleased()
{
    emit sigSendLaserScale(m_slider->value());
    // The hold-off begins at the release and covers the scale label too, which is updated under
    // the slider's answer.
    markWidgetAsOperated(m_slider);
}
