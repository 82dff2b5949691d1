#pragma once
// A decimal field for lengths, feeds and speeds: no arrow buttons by default,
// a unit text ("mm") inside the field at its right end, an optional direction
// mark (short text or small image) at its left end, an optional ban on
// negative values that also refuses a typed minus sign, a unit colour that
// follows the focus, and a wheel that acts only on a focused field.
//
// text(), textChanged and setText use the C locale: they feed files and
// commands. The field itself shows the user's locale.
//
// Checked mode (setRangeChecked(true), off by default): a value outside the
// range, or below 0 where negatives are refused, is kept as it is instead of
// being clamped, and the field reports it: the property "invalid" (a red
// frame in the style sheet), its tool tip and rangeError(). A text that is
// no number is reported the same way and leaves the value as it was.

#include <QString>
#include <QWidget>

#include <memory>

class QDoubleSpinBox;
template <typename Box> class UnitFieldCore;

class UnitDoubleSpinBox : public QWidget
{
    Q_OBJECT
public:
    enum UnitType { Meter = 0, Centimeter = 1, Millimeter = 2 };

    explicit UnitDoubleSpinBox(QWidget* parent = nullptr);
    ~UnitDoubleSpinBox() override;

    void setUnit(UnitType type);
    QString unitToString(UnitType type) const;
    QString getUnit() const;
    void setCustomUnit(const QString& unit);
    // Returns the unit text (the getter carries the setter's name).
    QString setCustomUnit() const;

    void setValue(double value);
    double getValue() const;
    void setText(QString text);
    QString text() const;
    void setSingleStep(double step);
    double getSingleStep() const;
    void setRange(double min, double max);
    void setDecimals(int decimals);
    int getDecimals() const;
    void setAllowNegative(bool allow);
    bool getAllowNegative() const;

    void setRangeChecked(bool checked);
    bool isRangeChecked() const;
    // The name the findings start with ("End Depth").
    void setFieldLabel(const QString& label);
    QString fieldLabel() const;
    // A finding of the field's owner beyond the range ("Max Depth cannot
    // exceed the stock height (20.000 mm)."); empty clears it.
    void setCheckError(const QString& error);
    // In checked mode the field's finding, empty when the value is fine or
    // not set ("-"); always empty otherwise.
    QString rangeError() const;
    // True in the "-" state (setText("-")), until a value is set or typed.
    bool isNotSet() const;
    void setDirectionText(const QString& text);
    void setDirectionbkImagePath(QString& path);
    void SetDoubleSpinBoxSymbols(bool shown);
    void setHightAltitude(const int& offset);
    void adjustUnitLabelPosition();
    void adjustDirectionPosition();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void valueChanged(double value);
    void textChanged(QString text);
    void valueChanged(int value);
    void editingFinished();
    void returnPress();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void __onFieldValueChanged(double value);
    void __onReturnPressed();
    void __onTextEdited();
    void __refreshFinding();

    QDoubleSpinBox* m_field = nullptr;
    std::unique_ptr<UnitFieldCore<QDoubleSpinBox>> m_core;
};
