#pragma once
// The integer twin of UnitDoubleSpinBox: a counting field with the unit text
// at its right end and an optional direction mark at its left. Unlike the
// decimal box it starts without negative values, has no decimals and no
// return-key handling; its wheel acts only on a focused field, like the
// decimal box's. Its checked mode is the decimal box's (setRangeChecked).

#include <QString>
#include <QWidget>

#include <memory>

class QSpinBox;
template <typename Box> class UnitFieldCore;

class UnitSpinBox : public QWidget
{
    Q_OBJECT
public:
    enum UnitType { Meter = 0, Centimeter = 1, Millimeter = 2 };

    explicit UnitSpinBox(QWidget* parent = nullptr);
    ~UnitSpinBox() override;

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

    // As UnitDoubleSpinBox's: out-of-range values are kept and reported.
    void setRangeChecked(bool checked);
    bool isRangeChecked() const;
    void setFieldLabel(const QString& label);
    QString fieldLabel() const;
    void setCheckError(const QString& error);
    QString rangeError() const;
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
    std::unique_ptr<UnitFieldCore<QSpinBox>> m_core;
};
