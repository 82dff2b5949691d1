#include "widgets/UnitDoubleSpinBox.h"
#include "widgets/FieldFinding.h"
#include "widgets/UnitFieldLabels.h"

#include <QDebug>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {

// A decimal box that refuses a minus sign while its minimum is 0 or more,
// or while its owner refuses negatives (a checked field's own range is wide).
//
// It also takes a typed point as the decimal mark in a comma-decimal locale.
// There the point is the group separator, which the box would drop, so a
// depth typed "1.5" (as drawings and programs write it) became 15 mm; a
// length field has no use for group separators, so the point is read, and
// shown, as the locale's decimal mark.
class SignAwareDoubleSpinBox : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    QValidator::State validate(QString& text, int& pos) const override
    {
        if ((minimum() >= 0.0 || refuseMinus) &&
            (text.contains(QLatin1Char('-')) || text.contains(locale().negativeSign())))
            return QValidator::Invalid;
        text = withLocaleDecimalMark(text);
        return QDoubleSpinBox::validate(text, pos);
    }
    double valueFromText(const QString& text) const override
    {
        return QDoubleSpinBox::valueFromText(withLocaleDecimalMark(text));
    }
    bool refuseMinus = false;

private:
    QString withLocaleDecimalMark(QString text) const
    {
        const QChar mark = locale().decimalPoint();
        if (mark != QLatin1Char('.'))
            text.replace(QLatin1Char('.'), mark);
        return text;
    }
};

const char* const doubleFieldSelector = "QDoubleSpinBox#doubleSpinBox";

} // namespace

UnitDoubleSpinBox::UnitDoubleSpinBox(QWidget* parent)
    : QWidget(parent), m_minimum(std::numeric_limits<double>::lowest()),
      m_maximum(std::numeric_limits<double>::max())
{
    setObjectName("UnitDoubleSpinBox");

    m_field = new SignAwareDoubleSpinBox(this);
    m_field->setObjectName("doubleSpinBox");
    m_field->setRange(m_minimum, m_maximum);
    m_field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_field->setFocusPolicy(Qt::StrongFocus);
    m_field->installEventFilter(this);

    connect(m_field, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            QOverload<double>::of(&UnitDoubleSpinBox::valueChanged));
    connect(m_field, &QDoubleSpinBox::editingFinished, this, &UnitDoubleSpinBox::editingFinished);
    connect(m_field, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &UnitDoubleSpinBox::__onFieldValueChanged);
    if (auto* edit = m_field->findChild<QLineEdit*>()) {
        connect(edit, &QLineEdit::returnPressed, this, &UnitDoubleSpinBox::__onReturnPressed);
        connect(edit, &QLineEdit::textEdited, this, &UnitDoubleSpinBox::__onTextEdited);
    }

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
    connect(m_field, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &UnitDoubleSpinBox::adjustUnitLabelPosition);

    setMinimumWidth(100);
    adjustUnitLabelPosition();
    adjustDirectionPosition();

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
}

void UnitDoubleSpinBox::setUnit(UnitType type)
{
    setCustomUnit(unitToString(type));
}

QString UnitDoubleSpinBox::unitToString(UnitType type) const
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

QString UnitDoubleSpinBox::getUnit() const
{
    return m_unitText;
}

void UnitDoubleSpinBox::setCustomUnit(const QString& unit)
{
    m_unitText = unit;
    m_unitLabel->setText(unit);
    adjustUnitLabelPosition();
}

QString UnitDoubleSpinBox::setCustomUnit() const
{
    return m_unitText;
}

void UnitDoubleSpinBox::setValue(double value)
{
    m_notSet = false;
    m_notANumber = false;
    m_field->setValue(value);
    __refreshFinding();
}

double UnitDoubleSpinBox::getValue() const
{
    return m_field->value();
}

void UnitDoubleSpinBox::setText(QString text)
{
    if (text == QLatin1String("-")) {
        if (auto* edit = m_field->findChild<QLineEdit*>())
            edit->clear();
        m_directionLabel->setText(text);
        m_directionLabel->show();
        m_notSet = true;
        m_notANumber = false;
        __refreshFinding();
        return;
    }
    m_directionLabel->hide();
    m_notSet = false;
    m_notANumber = false;
    bool ok = false;
    double value = text.toDouble(&ok); // C locale: the text comes from files and commands
    // An empty text is an empty field, not a fault: it reads as 0.
    if (!ok && !text.isEmpty()) {
        qDebug() << "转换失败,请检查字符串格式" << text;
        if (m_rangeChecked) {
            // Reported, never passed on as 0: the value stays as it was.
            m_notANumber = true;
            __refreshFinding();
            return;
        }
    }
    m_field->setValue(ok ? value : 0.0);
    __refreshFinding();
}

QString UnitDoubleSpinBox::text() const
{
    return QString::number(m_field->value(), 'f', m_decimals);
}

void UnitDoubleSpinBox::setSingleStep(double step)
{
    if (step > 0.0)
        m_field->setSingleStep(step);
}

double UnitDoubleSpinBox::getSingleStep() const
{
    return m_field->singleStep();
}

void UnitDoubleSpinBox::setRange(double min, double max)
{
    m_minimum = min;
    m_maximum = max;
    __applyFieldRange();
}

void UnitDoubleSpinBox::setDecimals(int decimals)
{
    if (decimals < 0 || decimals > 9)
        return;
    m_field->setDecimals(decimals);
    m_decimals = decimals;
    adjustUnitLabelPosition();
}

int UnitDoubleSpinBox::getDecimals() const
{
    return m_field->decimals();
}

void UnitDoubleSpinBox::setAllowNegative(bool allow)
{
    m_allowNegative = allow;
    static_cast<SignAwareDoubleSpinBox*>(m_field)->refuseMinus = !allow;
    if (m_rangeChecked) {
        __refreshFinding();
        return;
    }
    if (allow) {
        m_field->setMinimum(m_minimum);
        return;
    }
    m_field->setMinimum(0.0);
    if (m_field->value() < 0.0)
        m_field->setValue(0.0);
}

bool UnitDoubleSpinBox::getAllowNegative() const
{
    return m_allowNegative;
}

void UnitDoubleSpinBox::setRangeChecked(bool checked)
{
    m_rangeChecked = checked;
    __applyFieldRange();
    __refreshFinding();
}

void UnitDoubleSpinBox::setFieldLabel(const QString& label)
{
    m_label = label;
    __refreshFinding();
}

void UnitDoubleSpinBox::setCheckError(const QString& error)
{
    m_checkError = error;
    __refreshFinding();
}

QString UnitDoubleSpinBox::rangeError() const
{
    if (!m_rangeChecked)
        return QString();
    if (m_notANumber)
        return FieldFinding::notANumber(m_label);
    if (m_notSet)
        return QString();
    const double low = m_allowNegative ? m_minimum : std::max(m_minimum, 0.0);
    const double value = m_field->value();
    if (value < low || value > m_maximum)
        return FieldFinding::outOfRange(
            m_label, low, m_maximum, low == std::numeric_limits<double>::lowest(),
            m_maximum == std::numeric_limits<double>::max(), m_decimals);
    return m_checkError;
}

void UnitDoubleSpinBox::setDirectionText(const QString& text)
{
    m_directionLabel->setText(text);
    const bool shown = !text.isEmpty();
    m_directionLabel->setVisible(shown);
    const QSizePolicy::Policy policy = shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    m_directionLabel->setSizePolicy(policy, policy);
    m_field->setStyleSheet(UnitFieldLabels::directionPadding(doubleFieldSelector, shown));
}

void UnitDoubleSpinBox::setDirectionbkImagePath(QString& path)
{
    if (path.isEmpty()) {
        m_directionLabel->clear();
        m_directionLabel->hide();
        return;
    }
    m_directionLabel->show();
    m_directionLabel->setFixedSize(16, 16);
    m_field->setStyleSheet(UnitFieldLabels::directionPadding(doubleFieldSelector, true));
    m_directionLabel->setStyleSheet(
        QStringLiteral("background-image: url(%1); background-repeat: repeat;").arg(path));
}

void UnitDoubleSpinBox::SetDoubleSpinBoxSymbols(bool shown)
{
    m_arrowsShown = shown;
    m_field->setButtonSymbols(shown ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
}

void UnitDoubleSpinBox::setHightAltitude(const int& offset)
{
    m_directionOffset = offset;
}

void UnitDoubleSpinBox::adjustUnitLabelPosition()
{
    UnitFieldLabels::placeUnitLabel(m_field, m_unitLabel, m_arrowsShown);
}

void UnitDoubleSpinBox::adjustDirectionPosition()
{
    UnitFieldLabels::placeDirectionLabel(m_field, m_directionLabel, 8, m_directionOffset);
}

bool UnitDoubleSpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        const QString style = UnitFieldLabels::unitLabelStyle(m_field->hasFocus());
        if (m_unitLabel->styleSheet() != style)
            m_unitLabel->setStyleSheet(style);
        if (UnitFieldLabels::isWheelWithoutFocus(watched, event)) {
            // Accepted and consumed: neither the value nor the page behind moves.
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UnitDoubleSpinBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    adjustUnitLabelPosition();
    adjustDirectionPosition();
}

void UnitDoubleSpinBox::__onFieldValueChanged(double value)
{
    __refreshFinding();
    emit textChanged(QString::number(value, 'f', m_decimals));
    // Toward zero, held inside int: the field's range reaches far beyond it.
    const double limited = std::clamp(value, double(std::numeric_limits<int>::min()),
                                      double(std::numeric_limits<int>::max()));
    emit valueChanged(static_cast<int>(limited));
}

void UnitDoubleSpinBox::__onReturnPressed()
{
    m_field->interpretText();
    m_field->blockSignals(true);
    m_field->clearFocus();
    m_field->blockSignals(false);
    emit returnPress();
}

void UnitDoubleSpinBox::__onTextEdited()
{
    // Typing leaves the "-" state and any earlier text that was no number.
    if (m_notSet)
        m_directionLabel->hide();
    m_notSet = false;
    m_notANumber = false;
    __refreshFinding();
}

void UnitDoubleSpinBox::__applyFieldRange()
{
    // A checked field holds any value and reports what is outside its range.
    if (m_rangeChecked)
        m_field->setRange(std::numeric_limits<double>::lowest(),
                          std::numeric_limits<double>::max());
    else
        m_field->setRange(m_allowNegative ? m_minimum : std::max(m_minimum, 0.0), m_maximum);
}

void UnitDoubleSpinBox::__refreshFinding()
{
    FieldFinding::show(this, rangeError(), m_ownToolTip);
}
