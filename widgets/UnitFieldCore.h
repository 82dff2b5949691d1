#pragma once
// What UnitDoubleSpinBox and UnitSpinBox share, over their field type
// (QDoubleSpinBox or QSpinBox): the unit text floating at the field's right
// end, the direction mark at its left, the arrows, the ban on negative
// values, and the checked mode that keeps a value outside the range and
// reports it. Each box owns one and adds what is its own (signals, text
// conversion, the decimal box's "-" state).

#include "widgets/FieldFinding.h"
#include "widgets/UnitFieldLabels.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

template <typename Box> class UnitFieldCore
{
public:
    using Value = decltype(std::declval<const Box&>().value());

    // Builds the labels around `box` (already a child of `owner`), which
    // gets no arrows, strong focus and `owner` as its event filter.
    // `selector` names the field in the padding rule, `directionX` is the
    // direction mark's left edge inside the field.
    void attach(QWidget* owner, Box* box, const char* selector, int directionX, bool allowNegatives)
    {
        self = owner;
        field = box;
        fieldSelector = selector;
        directionLeft = directionX;
        allowNegative = allowNegatives;
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setFocusPolicy(Qt::StrongFocus);
        field->installEventFilter(owner);

        unitLabel = new QLabel(owner);
        unitLabel->setObjectName("unitLabel");
        directionLabel = new QLabel(owner);
        directionLabel->setObjectName("directionLabel");
        directionLabel->setAlignment(Qt::AlignCenter);
        directionLabel->setScaledContents(true);
        directionLabel->setFixedWidth(20);

        auto* layout = new QHBoxLayout(owner);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        layout->addWidget(directionLabel);
        layout->addWidget(field);
        directionLabel->hide();

        unitText = unitName(2);
        unitLabel->setText(unitText);
        placeUnit();
        QObject::connect(field, QOverload<Value>::of(&Box::valueChanged), owner,
                         [this] { placeUnit(); });

        owner->setMinimumWidth(100);
        placeUnit();
        placeDirection();
    }

    // 0 metres, 1 centimetres, 2 millimetres.
    static QString unitName(int type)
    {
        switch (type) {
        case 0:
            return QCoreApplication::translate("UnitDoubleSpinBox", "m");
        case 1:
            return QCoreApplication::translate("UnitDoubleSpinBox", "cm");
        case 2:
            return QCoreApplication::translate("UnitDoubleSpinBox", "mm");
        }
        return QString();
    }

    void setUnit(const QString& unit)
    {
        unitText = unit;
        unitLabel->setText(unit);
        placeUnit();
    }

    void setRange(Value low, Value high)
    {
        minimum = low;
        maximum = high;
        applyFieldRange();
    }

    void setAllowNegative(bool allow)
    {
        allowNegative = allow;
        if (rangeChecked) {
            refreshFinding();
            return;
        }
        if (allow) {
            field->setMinimum(onField(minimum));
            return;
        }
        field->setMinimum(Value(0));
        if (field->value() < Value(0))
            field->setValue(Value(0));
    }

    void setRangeChecked(bool checked)
    {
        rangeChecked = checked;
        applyFieldRange();
        refreshFinding();
    }

    void setFieldLabel(const QString& text)
    {
        label = text;
        refreshFinding();
    }

    void setCheckError(const QString& error)
    {
        checkError = error;
        refreshFinding();
    }

    // In checked mode: no number, a value outside the range (below 0 where
    // negatives are refused) or the owner's own finding; empty otherwise
    // and in the "-" state.
    QString rangeError() const
    {
        if (!rangeChecked)
            return QString();
        if (notANumber)
            return FieldFinding::notANumber(label);
        if (notSet)
            return QString();
        const Value low = allowNegative ? minimum : std::max(minimum, Value(0));
        const Value value = field->value();
        if (value < low || value > maximum)
            return FieldFinding::outOfRange(label, low, maximum, low == lowest(),
                                            maximum == highest(), decimals);
        return checkError;
    }

    void refreshFinding() { FieldFinding::show(self, rangeError(), ownToolTip); }

    void setDirectionText(const QString& text)
    {
        directionLabel->setText(text);
        const bool shown = !text.isEmpty();
        directionLabel->setVisible(shown);
        const QSizePolicy::Policy policy = shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        directionLabel->setSizePolicy(policy, policy);
        field->setStyleSheet(UnitFieldLabels::directionPadding(fieldSelector, shown));
    }

    void setDirectionImage(const QString& path)
    {
        if (path.isEmpty()) {
            directionLabel->clear();
            directionLabel->hide();
            return;
        }
        directionLabel->show();
        directionLabel->setFixedSize(16, 16);
        field->setStyleSheet(UnitFieldLabels::directionPadding(fieldSelector, true));
        directionLabel->setStyleSheet(
            QStringLiteral("background-image: url(%1); background-repeat: repeat;").arg(path));
    }

    void showArrows(bool shown)
    {
        arrowsShown = shown;
        field->setButtonSymbols(shown ? QAbstractSpinBox::UpDownArrows
                                      : QAbstractSpinBox::NoButtons);
    }

    void placeUnit() { UnitFieldLabels::placeUnitLabel(field, unitLabel, arrowsShown); }
    void placeDirection()
    {
        UnitFieldLabels::placeDirectionLabel(field, directionLabel, directionLeft, directionOffset);
    }

    // The unit text's colour follows the field's focus.
    void followFocus()
    {
        const QString style = UnitFieldLabels::unitLabelStyle(field->hasFocus());
        if (unitLabel->styleSheet() != style)
            unitLabel->setStyleSheet(style);
    }

    static constexpr Value lowest() { return std::numeric_limits<Value>::lowest(); }
    static constexpr Value highest() { return std::numeric_limits<Value>::max(); }

    // The widest range the field itself holds. A decimal field writes its
    // bounds out in full whenever its range, its decimals or its size hint
    // change: at the double's own limits that is a 309-digit number, about
    // 60 us a bound, and a panel of a few dozen fields took tenths of a
    // second to build. 1e39 is 40 times cheaper, still holds every float
    // (the scene keeps sizes in floats) and fills the 18 characters the
    // field's width is measured on.
    static constexpr Value fieldLowest()
    {
        if constexpr (std::is_floating_point<Value>::value)
            return Value(-1e39);
        else
            return lowest();
    }
    static constexpr Value fieldHighest()
    {
        if constexpr (std::is_floating_point<Value>::value)
            return Value(1e39);
        else
            return highest();
    }
    static Value onField(Value value) { return std::clamp(value, fieldLowest(), fieldHighest()); }

    Box* field = nullptr;
    QLabel* unitLabel = nullptr;
    QLabel* directionLabel = nullptr;
    QString unitText;
    Value minimum = lowest();
    Value maximum = highest();
    int decimals = 0;
    int directionOffset = 0;
    bool allowNegative = true;
    bool arrowsShown = false;
    bool rangeChecked = false;
    // Set by the owner: the last text was no number / the field shows "-".
    bool notANumber = false;
    bool notSet = false;
    QString label;
    QString checkError;

private:
    void applyFieldRange()
    {
        // A checked field holds any value and reports what is outside its
        // range.
        if (rangeChecked)
            field->setRange(fieldLowest(), fieldHighest());
        else
            field->setRange(onField(allowNegative ? minimum : std::max(minimum, Value(0))),
                            onField(maximum));
    }

    QWidget* self = nullptr;
    const char* fieldSelector = "";
    int directionLeft = 0;
    QString ownToolTip;
};
