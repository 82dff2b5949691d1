/*
 * Builds the frame the diagnosis cards share and keeps the default clock for all of them. The
 * constructor puts a header row over an empty content layout; a subclass then fills the content,
 * may append a control to the header and may switch to the single-row form. Whether a card is
 * disabled is worked out from its own element and the status passed in, so nothing is remembered
 * between reports.
 */
#include "ui/device/connection/AbstractJsonWidget.h"

#include "ui/device/connection/DiagnosisDescription.h"
#include "ui/device/connection/InfoTooltipIcon.h"
#include "widgets/UiClock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The static sits inside the function, so it is constructed on first use, whichever caller comes
// first.
std::shared_ptr<UiClock>& clockSlot()
{
    static std::shared_ptr<UiClock> clock;
    return clock;
}
} // namespace

AbstractJsonWidget::AbstractJsonWidget(const JsonItemConfig& config, QWidget* parent)
    : QWidget(parent), item(config)
{
    setObjectName(QStringLiteral("CardWidget"));
    setAttribute(Qt::WA_StyledBackground);

    outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setSpacing(15);

    header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon_") + item.id);
    icon->setFixedSize(18, 18);
    icon->setStyleSheet(QStringLiteral(" image:url(:/images/diagnose/%1);").arg(item.icon));
    header->addWidget(icon, 0, Qt::AlignVCenter);
    auto* title = new QLabel(item.title, this);
    title->setObjectName(QStringLiteral("label_title_") + item.id);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addWidget(new InfoTooltipIcon(item.description, this), 0, Qt::AlignVCenter);
    // Takes the spare width, so a control that setRightControl() appends later lands at the right
    // edge.
    header->addStretch(1);
    outer->addLayout(header);

    content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(content);
}

QVariant AbstractJsonWidget::getCurrentValue() const
{
    return {};
}

int AbstractJsonWidget::rowSpan() const
{
    return 1;
}

bool AbstractJsonWidget::shouldBeDisabled(const MachineStatusData& data) const
{
    return diagnosis_description::isDisabled(item, data);
}

// Passing null brings defaultClock() back to the system clock.
void AbstractJsonWidget::setDefaultClock(std::shared_ptr<UiClock> clock)
{
    clockSlot() = std::move(clock);
}

std::shared_ptr<UiClock> AbstractJsonWidget::defaultClock()
{
    return clockSlot() ? clockSlot() : UiClock::system();
}

void AbstractJsonWidget::applySingleRowLayout()
{
    setFixedHeight(48);
    outer->setContentsMargins(20, 0, 20, 0);
    outer->setSpacing(0);
    // Equal stretches above and below centre the header while the content stays empty. Call this
    // once: another call would add a second pair.
    outer->insertStretch(0, 1);
    outer->addStretch(1);
}

void AbstractJsonWidget::setRightControl(QWidget* control)
{
    if (control)
        header->addWidget(control, 0, Qt::AlignVCenter);
}
