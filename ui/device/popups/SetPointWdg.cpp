/*
 * Builds the popup for one axis and turns its buttons and value boxes into signals, without
 * changing any coordinate itself. The constructor creates the controls for every axis and then
 * uses the axis name to decide which extra area stays visible and how high the popup is. Pressing
 * Enter in a value box emits the same signal as the button beside it.
 */
#include "ui/device/popups/SetPointWdg.h"

#include "ui/device/popups/OverrideSliderRow.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Any coordinate a machine table or a rotary axis can reach.
constexpr double kValueLimit = 99999.0;

// Both value boxes come from here, so they share the range of plus or minus 99999, three decimals
// and a start value of 0.
UnitDoubleSpinBox* valueBox(QWidget* parent, const char* name)
{
    auto* box = new UnitDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedHeight(32);
    box->setRange(-kValueLimit, kValueLimit);
    box->setDecimals(3);
    box->setCustomUnit(QString());
    box->setValue(0);
    return box;
}

} // namespace

// The axis name is kept as given: it labels the buttons, selects the layout and goes out with each
// coordinate request.
SetPointWdg::SetPointWdg(QString axis, QString valueText, QWidget* parent)
    : DrawerDialogBase(parent), m_axis(std::move(axis))
{
    Q_UNUSED(valueText)
    setObjectName(QStringLiteral("SetPointWdg"));
    setFixedWidth(175);
    resize(175, 239);
    setMinimumHeight(96);
    setStyleSheet(QString());
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(8);
    column->setContentsMargins(12, 12, 12, 12);

    QPushButton* zero = popupButton(this, "btnBrdrZero", m_axis + QStringLiteral(" = 0"), 32);
    zero->setMinimumHeight(32);
    column->addWidget(zero);
    auto* setRow = new QHBoxLayout;
    setRow->setObjectName(QStringLiteral("horizontalLayout"));
    setRow->setSpacing(8);
    m_value = valueBox(this, "dspbValue");
    QPushButton* set = popupButton(this, "btnBrdrSetPointAxis", tr("Set %1").arg(m_axis), 32);
    set->setFixedWidth(51);
    setRow->addWidget(m_value, 1);
    setRow->addWidget(set);
    column->addLayout(setRow);

    auto* zArea = new QWidget(this);
    zArea->setObjectName(QStringLiteral("widgetSetZ"));
    zArea->setMinimumHeight(85);
    auto* zColumn = new QVBoxLayout(zArea);
    zColumn->setObjectName(QStringLiteral("verticalLayout"));
    zColumn->setContentsMargins(0, 0, 0, 0);
    auto* levelTitle = new QLabel(tr("Auto Leveling"), zArea);
    levelTitle->setObjectName(QStringLiteral("label"));
    levelTitle->setMinimumHeight(16);
    levelTitle->setMaximumHeight(18);
    zColumn->addWidget(levelTitle);
    auto* maxRow = new QHBoxLayout;
    maxRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto* maxTitle = new QLabel(tr("Max:"), zArea);
    maxTitle->setObjectName(QStringLiteral("label_2"));
    m_maxDelta = new QLabel(zArea);
    m_maxDelta->setObjectName(QStringLiteral("label_max"));
    m_maxDelta->setMaximumHeight(18);
    maxRow->addWidget(maxTitle);
    maxRow->addWidget(m_maxDelta, 1);
    zColumn->addLayout(maxRow);
    QPushButton* clear = popupButton(zArea, "btnBrdrClear", tr("Clear"), 32);
    zColumn->addWidget(clear);
    column->addWidget(zArea);

    auto* aArea = new QWidget(this);
    aArea->setObjectName(QStringLiteral("widgetSetA"));
    auto* aRow = new QHBoxLayout(aArea);
    aRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    aRow->setSpacing(8);
    aRow->setContentsMargins(0, 0, 0, 0);
    m_fastMoveValue = valueBox(aArea, "dspbAFastMoveValue");
    QPushButton* fastMove = popupButton(aArea, "btnBrdrFastMove", tr("Fast Move"), 32);
    fastMove->setMinimumSize(75, 32);
    aRow->addWidget(m_fastMoveValue, 1);
    aRow->addWidget(fastMove);
    column->addWidget(aArea);

    // The search covers nested children, so the Fast Move button inside its own area is linked as
    // well. It must come after all buttons are created.
    QMetaObject::connectSlotsByName(this);
    // The comparison is exact, so only a capital "Z" or "A" gets an extra area. Hidden areas take
    // no room in the column, hence a fixed height for each case.
    if (m_axis == QLatin1String("Z")) {
        zArea->show();
        aArea->hide();
        setFixedHeight(196);
        m_maxDelta->setText(QStringLiteral("0.000"));
        // Clear has no slot of its own; the click is passed straight on as a signal, and only for
        // Z.
        connect(clear, &QPushButton::clicked, this, &SetPointWdg::sigZClear);
    } else if (m_axis == QLatin1String("A")) {
        aArea->show();
        zArea->hide();
        setFixedHeight(150);
    } else {
        zArea->hide();
        aArea->hide();
        setFixedHeight(106);
    }
    setCardShadow();
    // Comes after the height for the axis has been fixed.
    initDrawerHeight();
    // Enter does the same as the Set button; both read the box at that moment.
    connect(m_value, &UnitDoubleSpinBox::returnPress, this,
            [this] { emit sigSendControlPointValue(m_axis, m_value->getValue()); });
    connect(m_fastMoveValue, &UnitDoubleSpinBox::returnPress, this,
            [this] { emit sigFastMove(m_fastMoveValue->getValue()); });
}

// May be called for any axis, since the label always exists; it is visible only for Z. A value of
// 0.1256 shows as "0.126".
void SetPointWdg::sltUpdateZMaxDelta(double maxDelta)
{
    m_maxDelta->setText(QString::number(maxDelta, 'f', 3));
}

void SetPointWdg::on_btnBrdrSetPointAxis_clicked()
{
    emit sigSendControlPointValue(m_axis, m_value->getValue());
}

void SetPointWdg::on_btnBrdrZero_clicked()
{
    // Sends zero whatever the value box holds, and leaves the typed value there.
    emit sigSendControlPointValue(m_axis, 0.0);
}

void SetPointWdg::on_btnBrdrFastMove_clicked()
{
    emit sigFastMove(m_fastMoveValue->getValue());
}
