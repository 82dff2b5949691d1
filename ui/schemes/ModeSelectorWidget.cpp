#include "ui/schemes/ModeSelectorWidget.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kCardWidth = 220;
constexpr int kCardHeight = 160;
constexpr int kCardColumns = 4;
constexpr int kSelectorMargin = 24;

} // namespace

ModeSelectorWidget::ModeSelectorWidget(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    setObjectName(QStringLiteral("ModeSelectorWidget"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kSelectorMargin, kSelectorMargin, kSelectorMargin, kSelectorMargin);
    grid->setSpacing(16);
    for (int i = 0; i < kModeSelectorTypeCount; ++i) {
        const auto mode = static_cast<ModeSelectorType>(i);
        auto* button = new QPushButton(modeLabel(mode), this);
        button->setObjectName(QStringLiteral("cardMode%1").arg(i));
        button->setFixedSize(kCardWidth, kCardHeight);
        connect(button, &QPushButton::clicked, this, [this, mode] { pick(mode); });
        cards.append(button);
        grid->addWidget(button, i / kCardColumns, i % kCardColumns);
    }
}

QString ModeSelectorWidget::modeLabel(ModeSelectorType mode)
{
    switch (mode) {
    case ModeSelectorType::Vector2D:
        return tr("2D Vector Machining");
    case ModeSelectorType::Model3D:
        return tr("3D Model Machining");
    case ModeSelectorType::Pcb:
        return tr("Machining PCB");
    case ModeSelectorType::Laser:
        return tr("Laser Engraving & Cutting");
    case ModeSelectorType::Relief3Axis:
        return tr("3-Axis Relief Carving");
    case ModeSelectorType::Rotary4Axis:
        return tr("4-Axis Rotary Carving");
    case ModeSelectorType::Custom3Axis:
        return tr("Custom 3-Axis Machining");
    case ModeSelectorType::Custom4Axis:
        return tr("Custom 4-Axis Machining");
    }
    return QString();
}

QPushButton* ModeSelectorWidget::card(ModeSelectorType mode) const
{
    const int index = static_cast<int>(mode);
    return index >= 0 && index < cards.size() ? cards[index] : nullptr;
}

void ModeSelectorWidget::customShow(const QSet<ModeSelectorType>& enabled,
                                    const QSet<ModeSelectorType>& hidden)
{
    int shown = 0;
    for (int i = 0; i < cards.size(); ++i) {
        const auto mode = static_cast<ModeSelectorType>(i);
        QPushButton* button = cards[i];
        const bool offered = enabled.contains(mode);
        button->setEnabled(offered);
        button->setToolTip(
            offered ? QString() : tr("Unavailable for the selected file or axis configuration."));
        button->setVisible(!hidden.contains(mode));
        if (!hidden.contains(mode))
            ++shown;
    }
    picked = false;
    const int columns = qMin(qMax(shown, 1), kCardColumns);
    const int rows = (shown + kCardColumns - 1) / kCardColumns;
    resize(columns * (kCardWidth + 16) + 2 * kSelectorMargin,
           qMax(rows, 1) * (kCardHeight + 16) + 2 * kSelectorMargin);
    QScreen* screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen()
                                                                 : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

void ModeSelectorWidget::pick(ModeSelectorType mode)
{
    if (picked)
        return;
    picked = true;
    emit sigModeSelector(mode);
    close();
}

void ModeSelectorWidget::closeEvent(QCloseEvent* event)
{
    if (!picked) {
        picked = true;
        emit sigCanceled();
    }
    QWidget::closeEvent(event);
}
