/*
 * Fills a modal window with picture cards and turns one click into a scheme signal. A host calls
 * setWhichSelector to empty the grid and build the cards for a mode, then customShow to reset the
 * m_chosen latch and show the window. A card's button carries its scheme as an integer property;
 * the click handler reads it back, emits sigMachiningModel and closes. The fill comes before the
 * showing, since customShow presents whatever the grid holds at that moment.
 */
#include "ui/schemes/FileMachiningWidget.h"

#include "widgets/CustomGridWidget.h"

#include <QDebug>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

FileMachiningWidget::FileMachiningWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FileMachiningWidget"));
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(874, 450);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(32);
    layout->setContentsMargins(24, 24, 24, 32);
    auto* heading = new QLabel(tr("Select Processing Mode"), this);
    heading->setObjectName(QStringLiteral("label"));
    heading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(heading);
    m_grid = new CustomGridWidget(this, 4);
    m_grid->setObjectName(QStringLiteral("customGridWgt"));
    // The stretch of 1 gives the grid the height left over by the heading, whose vertical policy
    // is fixed.
    layout->addWidget(m_grid, 1);
}

FileMachiningWidget::~FileMachiningWidget() = default;

void FileMachiningWidget::setWhichSelector(const ModeSelectorType& type)
{
    // Cleared first because the fill methods append; otherwise a second call would add its cards
    // to those of the mode before.
    __clearUI();
    switch (type) {
    case ModeSelectorType::Mode2DVector:
        __init2DMachiningUI();
        break;
    case ModeSelectorType::Mode3DModel:
        __init3DMachiningUI();
        break;
    case ModeSelectorType::ModePCB:
        __initPCBMachiningUI();
        break;
    default:
        break;
    }
}

void FileMachiningWidget::customShow()
{
    m_chosen = false;
    show();
}

void FileMachiningWidget::__clearUI()
{
    m_grid->clear();
}

void FileMachiningWidget::__init2DMachiningUI()
{
    setWindowTitle(tr("2D Model Machining Method"));
    // Two cards of 400 and a gap of 22 take 822, which fits the 826 that the side margins of 24
    // leave of the 874 window width.
    m_grid->setColumnCount(2);
    m_grid->setLayoutHorizontalSpacing(22);
    m_grid->setLayoutContentsMargins(0, 0, 0, 0);
    m_grid->appendWidget(__generateItem(QStringLiteral(":/images/PathImage/Machining_CNC.png"),
                                        SchemeType::CNC2D, tr("CNC Machining")));
    m_grid->appendWidget(__generateItem(QStringLiteral(":/images/PathImage/Machining_Laser.png"),
                                        SchemeType::Laser, tr("LaserEngraving")));
}

void FileMachiningWidget::__init3DMachiningUI()
{
    setWindowTitle(tr("3D STL Model Machining Method"));
    m_grid->setColumnCount(2);
    m_grid->setLayoutHorizontalSpacing(22);
    m_grid->setLayoutContentsMargins(0, 0, 0, 0);
    m_grid->appendWidget(__generateItem(QStringLiteral(":/images/PathImage/3_mode.svg"),
                                        SchemeType::Relief3D, tr("3-Axis Machining")));
    m_grid->appendWidget(__generateItem(QStringLiteral(":/images/PathImage/4_mode.svg"),
                                        SchemeType::Relief4D, tr("4-Axis Machining")));
}

void FileMachiningWidget::__initPCBMachiningUI()
{
    setWindowTitle(tr("PCB Model Machining Method"));
}

QWidget* FileMachiningWidget::__generateItem(const QString& imagePath, const SchemeType& scheme,
                                             const QString& text)
{
    auto* item = new QWidget(m_grid);
    // Picture 244, gap 12 and label 20 make 276, within the 288 of the item.
    item->setFixedSize(400, 288);
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* button = new QToolButton(item);
    button->setObjectName(QStringLiteral("btnMachiningModeItem"));
    button->setFixedSize(400, 244);
    button->setStyleSheet(QStringLiteral("image:url(%1); ").arg(imagePath));
    // Stored as an int, which QVariant takes without SchemeType being registered as a metatype;
    // the click handler casts it back.
    button->setProperty("customData", static_cast<int>(scheme));
    connect(button, &QToolButton::clicked, this, [this, button] {
        if (m_chosen) {
            qDebug() << "# Has clicked the toolButton !";
            return;
        }
        // Set before the emit, so a click that arrives while a receiver runs its own event loop is
        // turned away above. A directly connected receiver runs while this window is still open,
        // as close comes after.
        m_chosen = true;
        emit sigMachiningModel(static_cast<SchemeType>(button->property("customData").toInt()));
        close();
    });
    layout->addWidget(button);
    auto* label = new QLabel(text, item);
    label->setObjectName(QStringLiteral("SchemeLabel"));
    label->setFixedSize(400, 20);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return item;
}
