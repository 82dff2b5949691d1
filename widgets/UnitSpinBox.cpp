#include "widgets/UnitSpinBox.h"
#include "widgets/UnitFieldLabels.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <limits>

namespace {
const char* const intFieldSelector = "QSpinBox#spinBox";
} // namespace

UnitSpinBox::UnitSpinBox(QWidget* parent)
    : QWidget(parent), m_minimum(std::numeric_limits<int>::min()),
      m_maximum(std::numeric_limits<int>::max())
{
    m_field = new QSpinBox(this);
    m_field->setObjectName("spinBox");
    m_field->setRange(0, m_maximum);
    m_field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_field->setFocusPolicy(Qt::StrongFocus);
    m_field->installEventFilter(this);

    connect(m_field, QOverload<int>::of(&QSpinBox::valueChanged), this, &UnitSpinBox::valueChanged);
    connect(m_field, &QSpinBox::editingFinished, this, &UnitSpinBox::editingFinished);
    connect(m_field, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int value) { emit textChanged(QString::number(value)); });

    m_unitLabel = new QLabel(this);
    m_unitLabel->setObjectName("unitLabel");
    m_directionLabel = new QLabel(this);
    m_directionLabel->setObjectName("directionLabel");
    m_directionLabel->setAlignment(Qt::AlignCenter);
    m_directionLabel->setScaledContents(true);
    m_directionLabel->setFixedWidth(20);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_directionLabel);
    layout->addWidget(m_field);
    m_directionLabel->hide();

    m_unitText = tr("mm");
    m_unitLabel->setText(m_unitText);
    adjustUnitLabelPosition();
    connect(m_field, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &UnitSpinBox::adjustUnitLabelPosition);

    setMinimumWidth(100);
    adjustUnitLabelPosition();
    adjustDirectionPosition();
}

void UnitSpinBox::setUnit(UnitType type)
{
    setCustomUnit(unitToString(type));
}

QString UnitSpinBox::unitToString(UnitType type) const
{
    switch (type) {
    case Meter:
        return tr("m");
    case Centimeter:
        return tr("cm");
    case Millimeter:
        return tr("mm");
    }
    return QString();
}

QString UnitSpinBox::getUnit() const
{
    return m_unitText;
}

void UnitSpinBox::setCustomUnit(const QString& unit)
{
    m_unitText = unit;
    m_unitLabel->setText(unit);
    adjustUnitLabelPosition();
}

QString UnitSpinBox::getCustomUnit() const
{
    return m_unitText;
}

void UnitSpinBox::setValue(int value)
{
    m_field->setValue(value);
}

int UnitSpinBox::getValue() const
{
    return m_field->value();
}

void UnitSpinBox::setText(QString text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    m_field->setValue(ok ? value : 0);
}

QString UnitSpinBox::text() const
{
    return QString::number(m_field->value());
}

void UnitSpinBox::setSingleStep(int step)
{
    if (step > 0)
        m_field->setSingleStep(step);
}

int UnitSpinBox::getSingleStep() const
{
    return m_field->singleStep();
}

void UnitSpinBox::setRange(int min, int max)
{
    m_minimum = min;
    m_maximum = max;
    m_field->setRange(m_allowNegative ? min : std::max(min, 0), max);
}

void UnitSpinBox::setAllowNegative(bool allow)
{
    m_allowNegative = allow;
    if (allow) {
        m_field->setMinimum(m_minimum);
        return;
    }
    m_field->setMinimum(0);
    if (m_field->value() < 0)
        m_field->setValue(0);
}

bool UnitSpinBox::getAllowNegative() const
{
    return m_allowNegative;
}

// The integer box shows its direction mark as the decimal box does.
void UnitSpinBox::setDirectionText(const QString& text)
{
    m_directionLabel->setText(text);
    const bool shown = !text.isEmpty();
    m_directionLabel->setVisible(shown);
    const QSizePolicy::Policy policy = shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    m_directionLabel->setSizePolicy(policy, policy);
    m_field->setStyleSheet(UnitFieldLabels::directionPadding(intFieldSelector, shown));
    adjustDirectionPosition();
}

QString UnitSpinBox::getDirectionText() const
{
    return m_directionLabel->text();
}

void UnitSpinBox::setDirectionbkImagePath(QString& path)
{
    if (path.isEmpty()) {
        m_directionLabel->clear();
        m_directionLabel->hide();
        return;
    }
    m_directionLabel->show();
    m_directionLabel->setFixedSize(16, 16);
    m_field->setStyleSheet(UnitFieldLabels::directionPadding(intFieldSelector, true));
    m_directionLabel->setStyleSheet(
        QStringLiteral("background-image: url(%1); background-repeat: repeat;").arg(path));
    adjustDirectionPosition();
}

void UnitSpinBox::SetSpinBoxSymbols(bool shown)
{
    m_arrowsShown = shown;
    m_field->setButtonSymbols(shown ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    adjustUnitLabelPosition();
}

void UnitSpinBox::setHightAltitude(const int& offset)
{
    m_directionOffset = offset;
}

void UnitSpinBox::adjustUnitLabelPosition()
{
    UnitFieldLabels::placeUnitLabel(m_field, m_unitLabel, m_arrowsShown);
}

void UnitSpinBox::adjustDirectionPosition()
{
    UnitFieldLabels::placeDirectionLabel(m_field, m_directionLabel, 10, m_directionOffset);
}

bool UnitSpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        const QString style = UnitFieldLabels::unitLabelStyle(m_field->hasFocus());
        if (m_unitLabel->styleSheet() != style)
            m_unitLabel->setStyleSheet(style);
        if (event->type() == QEvent::Wheel && !hasFocus() && !m_field->hasFocus()) {
            event->accept();
            return true;
        }
    } else if (UnitFieldLabels::isWheelWithoutFocus(watched, event)) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UnitSpinBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    adjustUnitLabelPosition();
    adjustDirectionPosition();
}
