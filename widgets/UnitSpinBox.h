#pragma once
// The integer twin of UnitDoubleSpinBox: a counting field with the unit text
// at its right end and an optional direction mark at its left. Unlike the
// decimal box it starts without negative values, has no decimals and no
// return-key handling; its wheel acts only on a focused field, like the
// decimal box's.

#include <QString>
#include <QWidget>

class QLabel;
class QSpinBox;

class UnitSpinBox : public QWidget
{
    Q_OBJECT
public:
    enum UnitType { Meter = 0, Centimeter = 1, Millimeter = 2 };

    explicit UnitSpinBox(QWidget* parent = nullptr);

    void setUnit(UnitType type);
    QString unitToString(UnitType type) const;
    QString getUnit() const;
    void setCustomUnit(const QString& unit);
    QString getCustomUnit() const;

    void setValue(int value);
    int getValue() const;
    void setText(QString text);
    QString text() const;
    void setSingleStep(int step);
    int getSingleStep() const;
    void setRange(int min, int max);
    void setAllowNegative(bool allow);
    bool getAllowNegative() const;
    void setDirectionText(const QString& text);
    QString getDirectionText() const;
    void setDirectionbkImagePath(QString& path);
    void SetSpinBoxSymbols(bool shown);
    void setHightAltitude(const int& offset);
    void adjustUnitLabelPosition();
    void adjustDirectionPosition();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void valueChanged(int value);
    void textChanged(QString text);
    void editingFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSpinBox* m_field = nullptr;
    QLabel* m_unitLabel = nullptr;
    QLabel* m_directionLabel = nullptr;
    QString m_unitText;
    int m_minimum;
    int m_maximum;
    bool m_allowNegative = false;
    bool m_arrowsShown = false;
    int m_directionOffset = 0;
};
