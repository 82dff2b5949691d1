/*
 * Shows the machine's feed override and sends the user's changes to it. Status records come in
 * through sltUpdateFeedState(), which fills the labels, the slider and the hidden spin box. User
 * changes set the slider and go out through sendChange(), which also starts the hold that keeps
 * records from undoing them. The slider is the working value that every step starts from.
 */
#include "ui/device/popups/SetControlPatametWdg.h"

#include "ui/device/popups/OverrideSliderRow.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

constexpr int kMinScale = 50;
constexpr int kMaxScale = 200;

QLabel* feedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

SetControlPatametWdg::SetControlPatametWdg(QString name, QString valueText, QWidget* parent)
    : DrawerDialogBase(parent), m_name(std::move(name))
{
    setObjectName(QStringLiteral("SetControlPatametWdg"));
    setFixedWidth(185);
    resize(185, 186);
    // The height must be able to reach 0 for the drawer animation.
    setMinimumHeight(0);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(8);
    grid->setContentsMargins(18, 18, 18, 18);

    QLabel* scaleTitle = feedLabel(this, "label_Title_Scale", tr("Scale:"));
    scaleTitle->setFixedHeight(16);
    m_scale = feedLabel(this, "label_2", QStringLiteral("100%"));
    QLabel* targetTitle = feedLabel(this, "label_Title_Scale_2", tr("target:"));
    targetTitle->setFixedHeight(16);
    m_target = feedLabel(this, "label", QStringLiteral("3000"));
    grid->addWidget(scaleTitle, 0, 0);
    grid->addWidget(m_scale, 0, 1);
    grid->addWidget(targetTitle, 1, 0);
    grid->addWidget(m_target, 1, 1);

    m_mirror = new UnitDoubleSpinBox(this);
    m_mirror->setObjectName(QStringLiteral("UnitDouble_ScaleRate"));
    m_mirror->setFixedHeight(32);
    m_mirror->setCustomUnit(QStringLiteral("%"));
    m_mirror->setRange(kMinScale, kMaxScale);
    m_mirror->setDecimals(0);
    m_mirror->hide();
    grid->addWidget(m_mirror, 2, 0, 1, 3);

    // The struct is a local bundle of pointers; the widgets live on as children of this dialog.
    const OverrideSliderRow row = buildOverrideSliderRow(this, kMinScale, kMaxScale);
    m_slider = row.slider;
    grid->addLayout(row.layout, 3, 0, 1, 3);
    grid->addWidget(popupButton(this, "btnBrdrReset", tr("Reset"), 32), 4, 0, 1, 3);

    // Connects the on_..._clicked slots by object name, so it must follow the creation of the
    // buttons, and renaming a button or its slot on one side alone cuts the connection.
    QMetaObject::connectSlotsByName(this);
    // A change of value reaches just the spin box and sends nothing, so a status record that moves
    // the slider is not echoed to the machine as a command.
    connect(m_slider, &QSlider::valueChanged, m_mirror,
            [this](int value) { m_mirror->setValue(value); });
    connect(m_slider, &QSlider::sliderReleased, this, &SetControlPatametWdg::onSliderReleased);
    m_mirror->setText(valueText);
    setCardShadow();
    // Comes after the whole content is in place, because the height measured here is the one the
    // drawer grows to.
    initDrawerHeight();
}

void SetControlPatametWdg::sltUpdateFeedState(FeedState feedState)
{
    // The whole record is dropped, target feed included; the display catches up with the first
    // record after the hold or the drag.
    if (m_hold.isHeld() || m_slider->isSliderDown())
        return;
    m_scale->setText(QString::number(feedState.scalePercent) + QLatin1Char('%'));
    m_mirror->setValue(feedState.scalePercent);
    // The slider limits the value to its range while the label shows it as reported: 220 would
    // read "220%" with the slider at 200.
    m_slider->setValue(feedState.scalePercent);
    // Six significant digits: 1234.567 shows as "1234.57".
    m_target->setText(QString::number(feedState.targetFeedRate, 'g', 6));
}

void SetControlPatametWdg::sendChange(int scale)
{
    // The hold starts before the signal, so a status update set off directly by a connected slot
    // already finds it and cannot move the slider back.
    m_hold.hold();
    emit sigSendControlSpeedValue(scale);
}

void SetControlPatametWdg::on_pushButton_Lessen_clicked()
{
    const int next = steppedOverride(m_slider->value(), -10, kMinScale, kMaxScale);
    // At 55, for example, a full step does not fit: the slider stays, nothing is sent and no hold
    // begins.
    if (next < 0)
        return;
    m_slider->setValue(next);
    sendChange(m_slider->value());
}

void SetControlPatametWdg::on_pushButton_Add_clicked()
{
    const int next = steppedOverride(m_slider->value(), 10, kMinScale, kMaxScale);
    if (next < 0)
        return;
    m_slider->setValue(next);
    sendChange(m_slider->value());
}

void SetControlPatametWdg::on_btnBrdrReset_clicked()
{
    m_slider->setValue(100);
    // Sent even if the slider already stands at 100, since the machine may differ from what is
    // shown.
    sendChange(100);
}

void SetControlPatametWdg::onSliderReleased()
{
    // Runs once at the end of a drag, so the values passed on the way are not sent.
    sendChange(m_slider->value());
}
