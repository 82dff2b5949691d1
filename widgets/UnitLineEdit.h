#pragma once
// A text field with a unit label at its right end; typed text never runs
// under the label.

#include <QLineEdit>

class QLabel;

class UnitLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit UnitLineEdit(QWidget* parent = nullptr);

    void setUnitText(const QString& text);
    QString unitText() const;
    void updateLabelPosition();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_unitLabel = nullptr;
};
