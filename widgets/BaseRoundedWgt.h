#pragma once
// A frameless panel with rounded corners (radius 8), cut out by a window
// mask that follows the panel's size.

#include <QWidget>

class BaseRoundedWgt : public QWidget
{
    Q_OBJECT
public:
    explicit BaseRoundedWgt(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void __updateMask();
};
