/*
 * Wraps a QSpinBox in a plain widget and leaves the unit text, direction mark and range check to a
 * shared core object. A changed value, typed or set by code, comes back through the field's
 * valueChanged signal, which refreshes the core's finding and is passed on to listeners. Code that
 * changes the notANumber flag does so before the refresh, so that the refresh meets the current
 * flag.
 */
#include "widgets/UnitSpinBox.h"
#include "widgets/UnitFieldCore.h"

#include <QDebug>
#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace {
// As a style sheet selector this matches only a QSpinBox whose object name is the one set in the
// constructor; change both together.
const char* const intFieldSelector = "QSpinBox#spinBox";
} // namespace

UnitSpinBox::UnitSpinBox(QWidget* parent)
    : QWidget(parent), m_core(std::make_unique<UnitFieldCore<QSpinBox>>())
{
    m_field = new QSpinBox(this);
    m_field->setObjectName("spinBox");
    m_field->setRange(0, m_core->maximum);

    connect(m_field, QOverload<int>::of(&QSpinBox::valueChanged), this, &UnitSpinBox::valueChanged);
    connect(m_field, &QSpinBox::editingFinished, this, &UnitSpinBox::editingFinished);
    // Qt runs slots in the order of connection: valueChanged goes out first, then the finding is
    // refreshed, then textChanged goes out.
    connect(m_field, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) {
        m_core->refreshFinding();
        emit textChanged(QString::number(value));
    });
    // textEdited fires for user edits only, not for text set by code, so typing drops a mark left
    // by setText even while the number stays the same.
    if (auto* edit = m_field->findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, [this] {
            m_core->notANumber = false;
            m_core->refreshFinding();
        });

    m_core->attach(this, m_field, intFieldSelector, 10, false);
}

// Defined here because the header only forward-declares UnitFieldCore, and unique_ptr needs the
// complete type to delete it.
UnitSpinBox::~UnitSpinBox() = default;

void UnitSpinBox::setUnit(UnitType type)
{
    setCustomUnit(unitToString(type));
}

QString UnitSpinBox::unitToString(UnitType type) const
{
    return UnitFieldCore<QSpinBox>::unitName(type);
}

QString UnitSpinBox::getUnit() const
{
    return m_core->unitText;
}

void UnitSpinBox::setCustomUnit(const QString& unit)
{
    m_core->setUnit(unit);
}

QString UnitSpinBox::getCustomUnit() const
{
    return m_core->unitText;
}

void UnitSpinBox::setValue(int value)
{
    m_core->notANumber = false;
    m_field->setValue(value);
    // QSpinBox emits nothing when the value is unchanged. After a rejected text over a value of 5,
    // setValue(5) refreshes the finding only through this call.
    m_core->refreshFinding();
}

int UnitSpinBox::getValue() const
{
    return m_field->value();
}

void UnitSpinBox::setText(QString text)
{
    bool ok = false;
    // Fails for "12.5" and for numbers beyond int, such as "3000000000", as well as for words.
    const int value = text.toInt(&ok, 10);
    m_core->notANumber = false;
    // An empty text reads as 0; a checked field reports another non-number
    // and keeps its value instead of taking 0.
    if (!ok && !text.isEmpty() && m_core->rangeChecked) {
        qDebug() << "UnitSpinBox: not a number:" << text;
        m_core->notANumber = true;
        m_core->refreshFinding();
        return;
    }
    // An unchecked field takes 0 for "abc". The spin box clamps to its own range, so with limits
    // of 5 to 50 that 0 ends as 5.
    m_field->setValue(ok ? value : 0);
    m_core->refreshFinding();
}

QString UnitSpinBox::text() const
{
    // Built from the value, so a text that setText rejected is not returned; the number kept is.
    return QString::number(m_field->value());
}

void UnitSpinBox::setSingleStep(int step)
{
    // A zero or negative step is ignored and the former one stays.
    if (step > 0)
        m_field->setSingleStep(step);
}

int UnitSpinBox::getSingleStep() const
{
    return m_field->singleStep();
}

void UnitSpinBox::setRange(int min, int max)
{
    m_core->setRange(min, max);
    m_core->refreshFinding();
}

void UnitSpinBox::setAllowNegative(bool allow)
{
    m_core->setAllowNegative(allow);
}

bool UnitSpinBox::getAllowNegative() const
{
    return m_core->allowNegative;
}

void UnitSpinBox::setRangeChecked(bool checked)
{
    m_core->setRangeChecked(checked);
}

bool UnitSpinBox::isRangeChecked() const
{
    return m_core->rangeChecked;
}

void UnitSpinBox::setFieldLabel(const QString& label)
{
    m_core->setFieldLabel(label);
}

QString UnitSpinBox::fieldLabel() const
{
    return m_core->label;
}

void UnitSpinBox::setCheckError(const QString& error)
{
    m_core->setCheckError(error);
}

QString UnitSpinBox::rangeError() const
{
    return m_core->rangeError();
}

// Unlike the decimal box, the integer box places its marks again at once.
void UnitSpinBox::setDirectionText(const QString& text)
{
    m_core->setDirectionText(text);
    adjustDirectionPosition();
}

QString UnitSpinBox::getDirectionText() const
{
    return m_core->directionLabel->text();
}

void UnitSpinBox::setDirectionbkImagePath(QString& path)
{
    m_core->setDirectionImage(path);
    if (!path.isEmpty())
        adjustDirectionPosition();
}

void UnitSpinBox::SetSpinBoxSymbols(bool shown)
{
    // The unit's distance from the right edge depends on whether arrows are shown, so it is placed
    // again.
    m_core->showArrows(shown);
    adjustUnitLabelPosition();
}

void UnitSpinBox::setHightAltitude(const int& offset)
{
    // Only stored; the mark is not moved until adjustDirectionPosition runs, for example on a
    // resize.
    m_core->directionOffset = offset;
}

void UnitSpinBox::adjustUnitLabelPosition()
{
    m_core->placeUnit();
}

void UnitSpinBox::adjustDirectionPosition()
{
    m_core->placeDirection();
}

bool UnitSpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        // Runs for every event of the field that reaches this filter, before the wheel test can
        // end the call.
        m_core->followFocus();
        if (event->type() == QEvent::Wheel && !hasFocus() && !m_field->hasFocus()) {
            // Returning true keeps the wheel from the field; accepting it also keeps it from
            // travelling on to the parent widgets.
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
