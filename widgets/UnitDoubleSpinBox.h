#pragma once
// A decimal field for lengths, feeds and speeds: no arrow buttons by default,
// a unit text ("mm") inside the field at its right end, an optional direction
// mark (short text or small image) at its left end, an optional ban on
// negative values that also refuses a typed minus sign, a unit colour that
// follows the focus, and a wheel that acts only on a focused field.
//
// text(), textChanged and setText use the C locale: they feed files and
// commands. The field itself shows the user's locale.

#include <QString>
#include <QWidget>

class QAbstractSpinBox;
class QDoubleSpinBox;
class QLabel;

class UnitDoubleSpinBox : public QWidget
{
    Q_OBJECT
public:
    enum UnitType { Meter = 0, Centimeter = 1, Millimeter = 2 };

    explicit UnitDoubleSpinBox(QWidget* parent = nullptr);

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

    QDoubleSpinBox* m_field = nullptr;
    QLabel* m_unitLabel = nullptr;
    QLabel* m_directionLabel = nullptr;
    QString m_unitText;
    int m_decimals = 2;
    double m_minimum;
    double m_maximum;
    bool m_allowNegative = true;
    bool m_arrowsShown = false;
    int m_directionOffset = 0;
};
