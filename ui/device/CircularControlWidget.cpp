/*
 * Lays out a round jog pad with fixed positions and turns each click into a signal. The four
 * direction slots share one path: they read the step selector at the moment of the click and emit
 * sigSetJog with the axis, its sign and that step. The zero button emits sigSetHomeAllAxes and
 * ignores the step.
 */
#include "ui/device/CircularControlWidget.h"

#include "widgets/CusComboBox.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CircularControlWidget::CircularControlWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CircularControlWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(180, 180);
    setMinimumSize(180, 156);
    setMaximumSize(180, 180);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("label_background"));
    m_background->setScaledContents(true);
    m_background->setStyleSheet(
        QStringLiteral("image:url(:/images/ControlImage/Control_Coordinate_background.svg);"));
    // The layout holds just the background; the buttons and the step box lie over it at fixed
    // coordinates, so moving one means editing its rectangle.
    layout->addWidget(m_background);

    // The minus-Y button sits at the top of the pad, plus-Y at the bottom.
    m_zeroBtn = makeButton("zeroBtn", QRect(5, 15, 36, 36), QString());
    QPushButton* subY = makeButton("CoordinateDirectionBtnSubY", QRect(70, 12, 42, 42), tr("Y-"));
    QPushButton* subX = makeButton("CoordinateDirectionBtnSubX", QRect(5, 69, 42, 42), tr("X-"));
    QPushButton* addX = makeButton("CoordinateDirectionBtnAddX", QRect(133, 69, 42, 42), tr("X+"));
    QPushButton* addY = makeButton("CoordinateDirectionBtnAddY", QRect(70, 126, 42, 42), tr("Y+"));
    m_stepBox = new CusComboBox(this);
    m_stepBox->setObjectName(QStringLiteral("comboBox"));
    // Centred between the X buttons: X- ends at 5 + 42 = 47 and X+ starts at 133, which leaves 8
    // pixels on either side of 55 to 125.
    m_stepBox->setGeometry(55, 72, 70, 36);
    m_stepBox->setFixedWidth(70);
    m_stepBox->addItems({QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0.1"),
                         QStringLiteral("0.01"), QStringLiteral("0.005")});
    m_stepBox->setCurrentIndex(0);
    m_stepBox->raise();

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(15);
    shadow->setColor(QColor(0, 0, 0, 46));
    shadow->setOffset(0, 0);
    // The widget takes ownership of the effect, which is drawn for the pad and its children
    // together.
    setGraphicsEffect(shadow);
    __InitUi();

    connect(m_zeroBtn, &QPushButton::clicked, this, &CircularControlWidget::sltZeroBtnClicked);
    connect(addY, &QPushButton::clicked, this,
            &CircularControlWidget::sltCoordinateDirectionBtnAddYClicked);
    connect(subY, &QPushButton::clicked, this,
            &CircularControlWidget::sltCoordinateDirectionBtnSubYClicked);
    connect(addX, &QPushButton::clicked, this,
            &CircularControlWidget::sltCoordinateDirectionBtnAddXClicked);
    connect(subX, &QPushButton::clicked, this,
            &CircularControlWidget::sltCoordinateDirectionBtnSubXClicked);
}

QPushButton* CircularControlWidget::makeButton(const char* name, const QRect& geometry,
                                               const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // Keeps the button above the background label, a sibling that covers the same area.
    button->raise();
    return button;
}

void CircularControlWidget::setZeroBtnEnabled(bool enabled)
{
    m_zeroBtn->setEnabled(enabled);
}

double CircularControlWidget::currentStep() const
{
    bool ok = false;
    const double step = m_stepBox->currentText().toDouble(&ok);
    return ok ? step : 0.0;
}

void CircularControlWidget::sltZeroBtnClicked()
{
    emit sigSetHomeAllAxes();
}

// The machine reads the first letter as the axis and a "-" after it as the
// negative direction; the positive directions carry no sign.
void CircularControlWidget::sltCoordinateDirectionBtnAddYClicked()
{
    emit sigSetJog("Y", currentStep(), false);
}

void CircularControlWidget::sltCoordinateDirectionBtnSubYClicked()
{
    // The sign travels in the direction text, not in the step: with 0.1 selected this emits "Y-",
    // 0.1 and false.
    emit sigSetJog("Y-", currentStep(), false);
}

void CircularControlWidget::sltCoordinateDirectionBtnAddXClicked()
{
    emit sigSetJog("X", currentStep(), false);
}

void CircularControlWidget::sltCoordinateDirectionBtnSubXClicked()
{
    emit sigSetJog("X-", currentStep(), false);
}
