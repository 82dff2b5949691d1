#pragma once
// The control panel's round jog pad: four X and Y direction buttons around
// a step selector, and a zero button that homes all axes, over a round
// background picture. It holds no machine state and sends nothing: the
// Device page turns its two signals into jog and home commands.

#include <QWidget>

#include <string>

class CusComboBox;
class QLabel;
class QPushButton;

class CircularControlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CircularControlWidget(QWidget* parent = nullptr);

    // The panel allows homing only while the machine is connected and idle.
    void setZeroBtnEnabled(bool enabled);

signals:
    void sigSetJog(std::string direction, double step, bool isRotaryAxis = false);
    void sigSetHomeAllAxes();

public slots:
    void sltZeroBtnClicked();
    void sltCoordinateDirectionBtnAddYClicked();
    void sltCoordinateDirectionBtnSubYClicked();
    void sltCoordinateDirectionBtnAddXClicked();
    void sltCoordinateDirectionBtnSubXClicked();

private:
    void __InitUi() {}
    QPushButton* makeButton(const char* name, const QRect& geometry, const QString& text);
    // The selector's step in millimetres; a text that is no number gives 0.
    double currentStep() const;

    QLabel* m_background = nullptr;
    QPushButton* m_zeroBtn = nullptr;
    CusComboBox* m_stepBox = nullptr;
};
