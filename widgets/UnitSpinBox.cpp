#include "widgets/UnitSpinBox.h"
#include "widgets/FieldFinding.h"
#include "widgets/UnitFieldLabels.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
    connect(m_field, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) {
        __refreshFinding();
        emit textChanged(QString::number(value));
    });
    if (auto* edit = m_field->findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, [this] {
            m_notANumber = false;
            __refreshFinding();
        });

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
    m_notANumber = false;
    m_field->setValue(value);
    __refreshFinding();
}

int UnitSpinBox::getValue() const
{
    return m_field->value();
}

void UnitSpinBox::setText(QString text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    m_notANumber = false;
    // An empty text reads as 0; a checked field reports another non-number
    // and keeps its value instead of taking 0.
    if (!ok && !text.isEmpty() && m_rangeChecked) {
        qDebug() << "UnitSpinBox: not a number:" << text;
        m_notANumber = true;
        __refreshFinding();
        return;
    }
    m_field->setValue(ok ? value : 0);
    __refreshFinding();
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
    __applyFieldRange();
    __refreshFinding();
}

void UnitSpinBox::setAllowNegative(bool allow)
{
    m_allowNegative = allow;
    if (m_rangeChecked) {
        __refreshFinding();
        return;
    }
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

void UnitSpinBox::setRangeChecked(bool checked)
{
    m_rangeChecked = checked;
    __applyFieldRange();
    __refreshFinding();
}

void UnitSpinBox::setFieldLabel(const QString& label)
{
    m_label = label;
    __refreshFinding();
}

void UnitSpinBox::setCheckError(const QString& error)
{
    m_checkError = error;
    __refreshFinding();
}

QString UnitSpinBox::rangeError() const
{
    if (!m_rangeChecked)
        return QString();
    if (m_notANumber)
        return FieldFinding::notANumber(m_label);
    const int low = m_allowNegative ? m_minimum : std::max(m_minimum, 0);
    const int value = m_field->value();
    if (value < low || value > m_maximum)
        return FieldFinding::outOfRange(m_label, low, m_maximum,
                                        low == std::numeric_limits<int>::min(),
                                        m_maximum == std::numeric_limits<int>::max(), 0);
    return m_checkError;
}

void UnitSpinBox::__applyFieldRange()
{
    if (m_rangeChecked)
        m_field->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        m_field->setRange(m_allowNegative ? m_minimum : std::max(m_minimum, 0), m_maximum);
}

void UnitSpinBox::__refreshFinding()
{
    FieldFinding::show(this, rangeError(), m_ownToolTip);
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
