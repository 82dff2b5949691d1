/*
 * Builds one card per entry of kModeCards and lets the user pick a mode or cancel. The constructor
 * makes the cards once, placing guided ones in a scrolling grid and the two custom ones in slots
 * below; customShow then sets which are usable or visible, resets the answer flags and centres the
 * window on a screen. A click goes through pick, which closes the window and emits
 * sigModeSelector. Other ways of closing end in closeEvent, which emits sigCanceled, so m_picked
 * and m_answered together decide which signal a showing produces.
 */
#include "ui/schemes/ModeSelectorWidget.h"

#include "widgets/CustomGridWidget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kModeWindowWidth = 850;
// Three cards of 260 and two gaps of 10 take 800, within the 802 that margins of 24 leave of the
// window width. In height, picture 150, gap 10 and title 20 add up to the card's 180.
constexpr int kModeCardWidth = 260;
constexpr int kModeCardHeight = 180;
constexpr int kModePictureHeight = 150;

// One row of the card table. The description is the untranslated source text: QT_TRANSLATE_NOOP
// marks it for the translation tools, and the constructor passes it to tr() when the card is
// built. The context named in the macro must stay the class name, or tr() would not find the
// translation.
struct ModeCardEntry
{
    ModeSelectorType mode;
    const char* picture;
    const char* description;
};

// In the order the guided grid shows them, then the two custom cards.
const ModeCardEntry kModeCards[] = {
    {ModeSelectorType::Mode2DVector, ":/images/PathImage/Machining2Dmodels.svg",
     QT_TRANSLATE_NOOP("ModeSelectorWidget",
                       "Import vector graphics for pocketing, cutouts, contouring, and more. "
                       "Ideal for signs, fine lettering, patterns, and similar projects.(Supports "
                       "DXF, SVG, JPG, BMP, and PNG files)")},
    {ModeSelectorType::Mode3DModel, ":/images/PathImage/Maching3Dmodels.svg",
     QT_TRANSLATE_NOOP("ModeSelectorWidget",
                       "Import 3D models for planar, surface, contour, and other machining "
                       "operations. Ideal for mechanical parts, product prototypes, molds, and "
                       "similar projects.(Supports STEP, STP files)")},
    {ModeSelectorType::Mode3AxisRelief, ":/images/PathImage/3drelief_mode.png",
     QT_TRANSLATE_NOOP("ModeSelectorWidget",
                       "Import 3D models for relief carving. Ideal for portraits, artistic "
                       "patterns, decorative panels, and similar projects.(Supports STL, STEP, "
                       "STP, and OBJ files)")},
    {ModeSelectorType::Mode4AxisRotary, ":/images/PathImage/4drelief_mode.png",
     QT_TRANSLATE_NOOP("ModeSelectorWidget",
                       "Import 3D models for continuous rotary carving. Ideal for figures, "
                       "animals, ornaments, cylindrical workpieces, and similar projects.(Supports "
                       "STL, STEP, STP, and OBJ files)")},
    {ModeSelectorType::ModeLaser, ":/images/PathImage/Machining_Laser.png",
     QT_TRANSLATE_NOOP("ModeSelectorWidget",
                       "Import vector graphics or images for engraving, marking, and cutting. "
                       "Ideal for text, patterns, signs, thin sheets, and similar "
                       "projects.(Supports DXF, SVG, JPG, BMP, and PNG files)")},
    {ModeSelectorType::ModePCB, ":/images/PathImage/MachingPCB.svg",
     QT_TRANSLATE_NOOP("ModeSelectorWidget", "Compatible with Gerber files")},
    {ModeSelectorType::ModeCustom3Axis, ":/images/PathImage/3_mode.svg",
     QT_TRANSLATE_NOOP("ModeSelectorWidget",
                       "Import 2D or 3D models and freely configure machining strategies. Ideal "
                       "for complex parts, specialized processes, and advanced machining "
                       "projects.")},
    {ModeSelectorType::ModeCustom4Axis, ":/images/PathImage/4_mode.svg",
     QT_TRANSLATE_NOOP("ModeSelectorWidget",
                       "Import 3D models and freely configure 4-axis machining strategies. Ideal "
                       "for complex rotary parts, full 3D carvings, and advanced machining "
                       "projects.")},
};

QLabel* modeHeading(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumHeight(18);
    label->setMaximumHeight(20);
    return label;
}

// Makes an empty holder for one custom card. It must come with a layout, since the constructor
// adds the card through layout() without checking for null.
QWidget* customModeSlot(const char* name, QWidget* parent)
{
    auto* slot = new QWidget(parent);
    slot->setObjectName(QLatin1String(name));
    slot->setFixedWidth(kModeCardWidth);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    return slot;
}

} // namespace

// The screen lookup is a replaceable function that defaults to QGuiApplication::screenAt;
// setScreenProvider swaps it, and screenForShowing is where it is called.
ModeSelectorWidget::ModeSelectorWidget(QWidget* parent)
    : QWidget(parent), m_screenAt([](const QPoint& at) { return QGuiApplication::screenAt(at); })
{
    setObjectName(QStringLiteral("ModeSelectorWidget"));
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(tr("Choose a Machining Mode"));
    setFixedWidth(kModeWindowWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(9);
    layout->addWidget(modeHeading(tr("Guided Mode"), "label_wizard", this));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    // Six guided cards in three columns make two rows, 180 + 20 + 180 = 380, which lies between
    // this minimum and the maximum of 500.
    scroll->setMinimumHeight(360);
    scroll->setMaximumHeight(500);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* grid = new CustomGridWidget(scroll, 3);
    grid->setObjectName(QStringLiteral("wgtWizard"));
    grid->setLayoutContentsMargins(0, 0, 0, 0);
    grid->setLayoutHorizontalSpacing(10);
    grid->setLayoutVerticalSpacing(20);
    scroll->setWidget(grid);
    layout->addWidget(scroll);

    layout->addWidget(modeHeading(tr("Custom Mode"), "label_custom", this));
    auto* customRow = new QWidget(this);
    customRow->setObjectName(QStringLiteral("widget"));
    customRow->setFixedHeight(kModeCardHeight);
    auto* rowLayout = new QHBoxLayout(customRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(10);
    QWidget* custom3Axis = customModeSlot("wgt3AxisCustom", customRow);
    // Kept as a member because customShow hides the slot along with its card.
    m_custom4Axis = customModeSlot("wgt4AxisCustom", customRow);
    rowLayout->addWidget(custom3Axis);
    rowLayout->addWidget(m_custom4Axis);
    rowLayout->addStretch();
    layout->addWidget(customRow);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widget_2"));
    bottom->setMaximumHeight(32);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), bottom);
    cancel->setObjectName(QStringLiteral("btnMainCancel"));
    cancel->setFixedSize(97, 32);
    bottomLayout->addWidget(cancel);
    layout->addWidget(bottom);

    // Table order decides the order in the grid. The two custom modes are told apart by their enum
    // value, not by position, so an entry for another mode goes to the grid wherever it stands in
    // the table.
    for (const ModeCardEntry& entry : kModeCards) {
        QWidget* item = __generateItem(QLatin1String(entry.picture), entry.mode,
                                       modeLabel(entry.mode), tr(entry.description));
        if (entry.mode == ModeSelectorType::ModeCustom3Axis)
            custom3Axis->layout()->addWidget(item);
        else if (entry.mode == ModeSelectorType::ModeCustom4Axis)
            m_custom4Axis->layout()->addWidget(item);
        else
            grid->appendWidget(item);
    }
    // Links btnMainCancel to its slot by object name. The picture buttons share one name, so they
    // are connected one by one in __generateItem instead.
    QMetaObject::connectSlotsByName(this);
}

ModeSelectorWidget::~ModeSelectorWidget() = default;

// Has no default case, so compilers that check enum switches can report a mode without a label. A
// value outside the enum, possible through a cast, falls out of the switch and gives an empty
// string.
QString ModeSelectorWidget::modeLabel(ModeSelectorType mode)
{
    switch (mode) {
    case ModeSelectorType::Mode2DVector:
        return tr("2D Vector Machining");
    case ModeSelectorType::Mode3DModel:
        return tr("3D Model Machining");
    case ModeSelectorType::ModePCB:
        return tr("Machining PCB");
    case ModeSelectorType::ModeLaser:
        return tr("Laser Engraving & Cutting");
    case ModeSelectorType::Mode3AxisRelief:
        return tr("3-Axis Relief Carving");
    case ModeSelectorType::Mode4AxisRotary:
        return tr("4-Axis Rotary Carving");
    case ModeSelectorType::ModeCustom3Axis:
        return tr("Custom 3-Axis Machining");
    case ModeSelectorType::ModeCustom4Axis:
        return tr("Custom 4-Axis Machining");
    }
    return QString();
}

// Builds a card and registers it in m_cards under its mode, which is how customShow reaches it
// later. The card starts as a child of the window and gets its final parent when the constructor
// puts it into the grid or a slot.
QWidget* ModeSelectorWidget::__generateItem(const QString& picture, const ModeSelectorType& mode,
                                            const QString& title, const QString& description)
{
    auto* item = new QWidget(this);
    // The number is the enum value, so Mode2DVector becomes "cardMode0"; renumbering the enum
    // renames the cards.
    item->setObjectName(QStringLiteral("cardMode%1").arg(static_cast<int>(mode)));
    item->setFixedSize(kModeCardWidth, kModeCardHeight);
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* button = new QToolButton(item);
    button->setObjectName(QStringLiteral("btnMachiningModeItem"));
    button->setFixedSize(kModeCardWidth, kModePictureHeight);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(156, 105));
    button->setMouseTracking(true);
    // The mode travels with the button as an int, and pick casts it back.
    button->setProperty("customData", static_cast<int>(mode));
    m_icons.addIcon(button, description, this);
    connect(button, &QToolButton::clicked, this, [this, button] { pick(button); });
    layout->addWidget(button, 0, Qt::AlignHCenter);

    auto* titleBox = new QWidget(item);
    auto* titleLayout = new QVBoxLayout(titleBox);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(6);
    auto* label = new QLabel(title, titleBox);
    label->setObjectName(QStringLiteral("WizardLabel"));
    label->setFixedSize(kModeCardWidth, 20);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titleLayout->addWidget(label);
    layout->addWidget(titleBox);

    m_cards.insert(mode, item);
    return item;
}

// The object name is the same in every card, so the search starts from the one card of the mode.
// Gives null when there is no such card.
QToolButton* ModeSelectorWidget::pictureButton(ModeSelectorType mode) const
{
    QWidget* item = card(mode);
    return item ? item->findChild<QToolButton*>(QStringLiteral("btnMachiningModeItem")) : nullptr;
}

// An empty function is allowed: screenForShowing tests for it and falls back to the primary
// screen.
void ModeSelectorWidget::setScreenProvider(std::function<QScreen*(const QPoint&)> provider)
{
    m_screenAt = std::move(provider);
}

// A mode missing from enabled is shown greyed out with a tooltip that says why; a mode in hidden
// is not shown, even if it is also enabled. Both flags are reset first, so the showing can give a
// new answer.
void ModeSelectorWidget::customShow(const QSet<ModeSelectorType>& enabled,
                                    const QSet<ModeSelectorType>& hidden)
{
    m_picked = false;
    m_answered = false;
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        const bool offered = enabled.contains(it.key());
        // Disabling the card also disables the button in it, which is what pick checks.
        it.value()->setEnabled(offered);
        it.value()->setToolTip(
            offered ? QString() : tr("Unavailable for the selected file or axis configuration."));
        it.value()->setVisible(!hidden.contains(it.key()));
    }
    // The slot has a fixed width of 260, so hiding only the card inside would leave an empty gap
    // in the row.
    m_custom4Axis->setVisible(!hidden.contains(ModeSelectorType::ModeCustom4Axis));

    QScreen* screen = screenForShowing();
    // Asked for after the visibility changes, because hidden cards no longer count towards the
    // hint.
    const QSize hint = sizeHint();
    if (hint.width() > 0 && hint.height() > 0)
        resize(hint);
    else
        adjustSize();
    // With no screen to measure against, the position is left to the window system.
    if (!screen) {
        show();
        return;
    }
    const QRect area = screen->availableGeometry();
    // Centred twice. Before show the frame size is not yet known, so the bare content is centred,
    // which already puts the window on the right screen. After show, frameGeometry includes the
    // title bar and borders and the whole frame is centred: a title bar of 30 with no other border
    // moves the content about 15 pixels down.
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(area.center());
    setGeometry(placed);
    show();
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

// Looks up the screen under the centre of the parent, so the window opens where the user is
// working. Without a parent, or when the centre lies on no screen, the primary screen is used;
// that can be null too, which customShow handles.
QScreen* ModeSelectorWidget::screenForShowing() const
{
    QScreen* screen = nullptr;
    if (parentWidget() && m_screenAt) {
        const QWidget* parent = parentWidget();
        // The geometry of a top-level window is already in global coordinates, while that of a
        // child is relative to its parent and has to be mapped.
        const QPoint centre = parent->isWindow() ? parent->geometry().center()
                                                 : parent->mapToGlobal(parent->rect().center());
        screen = m_screenAt(centre);
    }
    return screen ? screen : QGuiApplication::primaryScreen();
}

void ModeSelectorWidget::pick(QToolButton* button)
{
    if (m_picked || !button->isEnabled())
        return;
    // Must be set before close(), because closeEvent runs inside that call and would otherwise
    // emit sigCanceled for a showing that ended in a choice. It also makes a second click do
    // nothing until customShow resets it.
    m_picked = true;
    m_chosen = static_cast<ModeSelectorType>(button->property("customData").toInt());
    // Closed first, so the new project starts with the chooser gone.
    close();
    emit sigModeSelector(m_chosen);
}

void ModeSelectorWidget::on_btnMainCancel_clicked()
{
    // Emits nothing itself; closeEvent reports the cancel, so this button and the title-bar close
    // take the same path.
    close();
}

bool ModeSelectorWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Events of watched objects are shown to m_icons first. The base call returns false, so they
    // still reach the object they were meant for.
    m_icons.filter(watched, event);
    return QWidget::eventFilter(watched, event);
}

void ModeSelectorWidget::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // One answer per showing: a second close of the closed window is silent.
    if (event->isAccepted() && !m_picked && !m_answered)
        emit sigCanceled();
    // Set after a choice as well as after a cancel, and cleared again by customShow.
    m_answered = true;
}
