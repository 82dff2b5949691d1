#include "widgets/UnitDoubleSpinBox.h"
#include "widgets/UnitFieldCore.h"

#include <QDebug>
#include <QDoubleSpinBox>
#include <QEvent>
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
    : QWidget(parent), m_core(std::make_unique<UnitFieldCore<QDoubleSpinBox>>())
{
    setObjectName("UnitDoubleSpinBox");

    m_field = new SignAwareDoubleSpinBox(this);
    m_field->setObjectName("doubleSpinBox");
    m_field->setRange(m_core->onField(m_core->minimum), m_core->onField(m_core->maximum));

    connect(m_field, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            QOverload<double>::of(&UnitDoubleSpinBox::valueChanged));
    connect(m_field, &QDoubleSpinBox::editingFinished, this, &UnitDoubleSpinBox::editingFinished);
    connect(m_field, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &UnitDoubleSpinBox::__onFieldValueChanged);
    if (auto* edit = m_field->findChild<QLineEdit*>()) {
        connect(edit, &QLineEdit::returnPressed, this, &UnitDoubleSpinBox::__onReturnPressed);
        connect(edit, &QLineEdit::textEdited, this, &UnitDoubleSpinBox::__onTextEdited);
    }

    m_core->decimals = 2;
    m_core->attach(this, m_field, doubleFieldSelector, 8, true);

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
}

UnitDoubleSpinBox::~UnitDoubleSpinBox() = default;

void UnitDoubleSpinBox::setUnit(UnitType type)
{
    setCustomUnit(unitToString(type));
}

QString UnitDoubleSpinBox::unitToString(UnitType type) const
{
    return UnitFieldCore<QDoubleSpinBox>::unitName(type);
}

QString UnitDoubleSpinBox::getUnit() const
{
    return m_core->unitText;
}

void UnitDoubleSpinBox::setCustomUnit(const QString& unit)
{
    m_core->setUnit(unit);
}

QString UnitDoubleSpinBox::setCustomUnit() const
{
    return m_core->unitText;
}

void UnitDoubleSpinBox::setValue(double value)
{
    m_core->notSet = false;
    m_core->notANumber = false;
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
        m_core->directionLabel->setText(text);
        m_core->directionLabel->show();
        m_core->notSet = true;
        m_core->notANumber = false;
        __refreshFinding();
        return;
    }
    m_core->directionLabel->hide();
    m_core->notSet = false;
    m_core->notANumber = false;
    bool ok = false;
    double value = text.toDouble(&ok); // C locale: the text comes from files and commands
    // An empty text is an empty field, not a fault: it reads as 0.
    if (!ok && !text.isEmpty()) {
        qDebug() << "转换失败,请检查字符串格式" << text;
        if (m_core->rangeChecked) {
            // Reported, never passed on as 0: the value stays as it was.
            m_core->notANumber = true;
            __refreshFinding();
            return;
        }
    }
    m_field->setValue(ok ? value : 0.0);
    __refreshFinding();
}

QString UnitDoubleSpinBox::text() const
{
    return QString::number(m_field->value(), 'f', m_core->decimals);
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
    m_core->setRange(min, max);
}

void UnitDoubleSpinBox::setDecimals(int decimals)
{
    if (decimals < 0 || decimals > 9)
        return;
    m_field->setDecimals(decimals);
    m_core->decimals = decimals;
    adjustUnitLabelPosition();
}

int UnitDoubleSpinBox::getDecimals() const
{
    return m_field->decimals();
}

void UnitDoubleSpinBox::setAllowNegative(bool allow)
{
    static_cast<SignAwareDoubleSpinBox*>(m_field)->refuseMinus = !allow;
    m_core->setAllowNegative(allow);
}

bool UnitDoubleSpinBox::getAllowNegative() const
{
    return m_core->allowNegative;
}

void UnitDoubleSpinBox::setRangeChecked(bool checked)
{
    m_core->setRangeChecked(checked);
}

bool UnitDoubleSpinBox::isRangeChecked() const
{
    return m_core->rangeChecked;
}

void UnitDoubleSpinBox::setFieldLabel(const QString& label)
{
    m_core->setFieldLabel(label);
}

QString UnitDoubleSpinBox::fieldLabel() const
{
    return m_core->label;
}

void UnitDoubleSpinBox::setCheckError(const QString& error)
{
    m_core->setCheckError(error);
}

QString UnitDoubleSpinBox::rangeError() const
{
    return m_core->rangeError();
}

bool UnitDoubleSpinBox::isNotSet() const
{
    return m_core->notSet;
}

void UnitDoubleSpinBox::setDirectionText(const QString& text)
{
    m_core->setDirectionText(text);
}

void UnitDoubleSpinBox::setDirectionbkImagePath(QString& path)
{
    m_core->setDirectionImage(path);
}

void UnitDoubleSpinBox::SetDoubleSpinBoxSymbols(bool shown)
{
    m_core->showArrows(shown);
}

void UnitDoubleSpinBox::setHightAltitude(const int& offset)
{
    m_core->directionOffset = offset;
}

void UnitDoubleSpinBox::adjustUnitLabelPosition()
{
    m_core->placeUnit();
}

void UnitDoubleSpinBox::adjustDirectionPosition()
{
    m_core->placeDirection();
}

bool UnitDoubleSpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        m_core->followFocus();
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
    emit textChanged(QString::number(value, 'f', m_core->decimals));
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
    if (m_core->notSet)
        m_core->directionLabel->hide();
    m_core->notSet = false;
    m_core->notANumber = false;
    __refreshFinding();
}

void UnitDoubleSpinBox::__refreshFinding()
{
    m_core->refreshFinding();
}
