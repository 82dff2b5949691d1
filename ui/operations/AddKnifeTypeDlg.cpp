/*
 * Builds the chooser from a static table and turns a click on a card into a signal. The
 * constructor lays out the title bar, a scroll area with one grid per group and the bottom bar,
 * then runs through the table and has a card made for each row. A row's kind number travels as a
 * property on the card's button, so a single slot serves all cards: it reads the number back,
 * decides whether the selected meshes go along, and emits. The same click then closes the dialog
 * through a second connection, made after the first.
 */
#include "ui/operations/AddKnifeTypeDlg.h"

#include "widgets/CustomGridWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariant>

#include <iterator>

namespace {

// Shared by the card, its button and its name label, so they stay aligned. Three cards with two
// gaps of 20 take 3 * 280 + 2 * 20 = 880 pixels, within the 990 the dialog opens at.
constexpr int kKindCardWidth = 280;

struct KindCard
{
    // Cast straight to PathType, and through it the position of the kind's name in
    // __getPathTypeName.
    int type;
    // Used directly as the index into m_grids, so only 0 to 2 are valid.
    int group; // 0 2D, 1 3D, 2 four-axis
    const char* picture;
    // Untranslated source text. QT_TRANSLATE_NOOP only marks it for extraction; the constructor
    // passes it through tr(), whose context must match the "AddKnifeTypeDlg" given in the table.
    const char* description;
};

// The offered kinds, in card order; V-carve (5), four-axis (15) and
// tangential cut (17) are made elsewhere and get no card.
const KindCard kKindCards[] = {
    {0, 0, ":/images/PathImage/2D_Pocket.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Removes material inside the selected shapes to create "
                                          "pockets at a specified depth.")},
    {1, 0, ":/images/PathImage/2D_Contour.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Cuts along the contours of the selected shapes for "
                                          "profile cutting or contour machining.")},
    {2, 0, ":/images/PathImage/2D_Drilling.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Creates drilling toolpaths from the selected circles "
                                          "and drills to a specified depth.")},
    {9, 0, ":/images/PathImage/2D_Thread.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Creates thread-milling toolpaths from the selected "
                                          "circles for a specified thread size.")},
    {13, 0, ":/images/PathImage/2D_Chamfer.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Cuts along the edges of the selected shapes to "
                                          "create chamfers of a specified size.")},
    {4, 0, ":/images/PathImage/Laser_Vector.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg",
                       "Engraves or cuts along the selected vector shapes with a laser.")},
    {3, 0, ":/images/PathImage/Laser_Image.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Converts the selected images into laser scan paths "
                                          "and engraves them onto the material surface.")},
    {16, 0, ":/images/PathImage/VToolPath.jpg",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Engrave inside the selected geometry using a V-bit. "
                                          "Ideal for fine engraving and V-carving.")},
    {6, 1, ":/images/PathImage/3D_Relief.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Creates roughing and finishing toolpaths for the "
                                          "selected 3D relief models.")},
    {7, 1, ":/images/PathImage/3D_Pocket.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg",
                       "Creates pocketing toolpaths from the pockets in the selected 3D models.")},
    {8, 1, ":/images/PathImage/3D_Contour.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Creates outer contour cutting toolpaths based on the "
                                          "features of the selected 3D models.")},
    {10, 1, ":/images/PathImage/3D_Drilling.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg",
                       "Creates drilling toolpaths from the holes in the selected 3D models.")},
    {14, 1, ":/images/PathImage/3D_Chamfer.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Creates chamfering toolpaths along the edges of the "
                                          "selected 3D models.")},
    {12, 1, ":/images/PathImage/3D_Thread.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Creates thread-milling toolpaths from the holes in "
                                          "the selected 3D models.")},
    {11, 2, ":/images/PathImage/4Axis_Relief.png",
     QT_TRANSLATE_NOOP("AddKnifeTypeDlg", "Rotates the workpiece while carving its surface, "
                                          "ideal for cylindrical or similarly shaped models.")},
};

// Kinds whose faces are chosen after the operation is made.
bool choosesFacesLater(int type)
{
    // These are the kinds of group 1 except the relief (6), which works on whole models and
    // therefore keeps the selected meshes.
    return type == 7 || type == 8 || type == 10 || type == 12 || type == 14;
}

QLabel* groupHeading(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumHeight(16);
    label->setMaximumHeight(30);
    return label;
}

// An empty label one pixel high. It has no text to draw, so its look has to come from a style
// rule, which can address it by its object name.
QLabel* groupDivider(const char* name, QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setObjectName(QLatin1String(name));
    line->setFixedHeight(1);
    return line;
}

} // namespace

AddKnifeTypeDlg::AddKnifeTypeDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AddKnifeTypeDlg"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    // Qt::Window keeps the dialog a top-level window although it has a parent; without it the
    // chooser would be drawn inside that parent.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Dialog"));
    setMinimumSize(495, 350);
    setMaximumSize(990, 700);
    resize(990, 700);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(16);
    // Only the top margin is set to 16; the other three are read back so that they keep the
    // style's defaults.
    layout->setContentsMargins(layout->contentsMargins().left(), 16,
                               layout->contentsMargins().right(),
                               layout->contentsMargins().bottom());

    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("widgetTitle"));
    titleBar->setMinimumHeight(30);
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 11);
    auto* title = new QLabel(tr(" Select Path Type"), titleBar);
    title->setObjectName(QStringLiteral("lblTitleName"));
    title->setMinimumSize(150, 30);
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    auto* close = new QPushButton(titleBar);
    close->setObjectName(QStringLiteral("btnImgCloseWindow"));
    close->setMinimumSize(20, 20);
    close->setMaximumSize(28, 28);
    titleLayout->addWidget(close);
    layout->addWidget(titleBar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    // Without a horizontal bar, a row wider than the viewport would be cut off at the right, so
    // card width and spacing have to fit the dialog.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(20, 0, 0, 20);
    const char* gridNames[3] = {"widget_2", "widget_3", "widget_4"};
    // The loop index is the group number of KindCard. The grids must exist before the first card
    // is made, since __createWidget appends to them.
    for (int group = 0; group < 3; ++group) {
        m_grids[group] = new CustomGridWidget(contents, 3);
        m_grids[group]->setObjectName(QLatin1String(gridNames[group]));
        m_grids[group]->setLayoutHorizontalSpacing(20);
        m_grids[group]->setLayoutVerticalSpacing(14);
    }
    // Rows 0 to 7 run heading, grid, divider for each group, with no divider after the last grid.
    grid->addWidget(groupHeading(tr("2D ToolPath"), "label", contents), 0, 0, 1, 2);
    grid->addWidget(m_grids[0], 1, 0, 1, 2);
    grid->addWidget(groupDivider("label_line", contents), 2, 0, 1, 2);
    grid->addWidget(groupHeading(tr("3D ToolPath"), "label_2", contents), 3, 0, 1, 2);
    grid->addWidget(m_grids[1], 4, 0, 1, 2);
    grid->addWidget(groupDivider("label_line_2", contents), 5, 0, 1, 2);
    grid->addWidget(groupHeading(tr("4 Axis ToolPath"), "label_3", contents), 6, 0, 1, 2);
    grid->addWidget(m_grids[2], 7, 0, 1, 2);
    // The contents' layout has to be installed before this call, and the scroll area owns the
    // contents from here on. Cards added later still enlarge it because the widget is resizable.
    scroll->setWidget(contents);
    layout->addWidget(scroll);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widgetBottom"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), bottom);
    cancel->setObjectName(QStringLiteral("btnMainCancel"));
    cancel->setFixedSize(97, 32);
    bottomLayout->addWidget(cancel);
    layout->addWidget(bottom);

    // Table order becomes the order of the cards within each grid.
    for (const KindCard& card : kKindCards)
        __createWidget(PathType(card.type), card.group, QLatin1String(card.picture),
                       tr(card.description));
    // Connects btnImgCloseWindow and btnMainCancel to their on_..._clicked slots by object name,
    // so it must run after both buttons exist. Renaming either one drops its connection without a
    // compile error.
    QMetaObject::connectSlotsByName(this);
}

AddKnifeTypeDlg::~AddKnifeTypeDlg() = default;

void AddKnifeTypeDlg::__createWidget(const PathType& type, const int& group, const QString& picture,
                                     const QString& description)
{
    CustomGridWidget* grid = m_grids[group];
    auto* card = new QWidget(grid);
    // The height holds the button (150), the spacing (6) and the name (20), 176 in all, with 4
    // pixels to spare.
    card->setFixedSize(kKindCardWidth, 180);
    auto* layout = new QVBoxLayout(card);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* button = new QPushButton(card);
    button->setObjectName(QStringLiteral("pushButton"));
    button->setFixedSize(kKindCardWidth, 150);
    button->setMouseTracking(true);
    // Stored as a plain int so that the shared slot can read it back with toInt().
    button->setProperty("pathType", static_cast<int>(type));
    button->setStyleSheet(
        QStringLiteral("QPushButton {   border-image: url(%1);}QToolTip {}").arg(picture));
    m_icons.addIcon(button, description, this);
    // Slots run in the order they were connected: the kind is sent first and the dialog closes
    // afterwards. Swapping the two lines would close it before the receiver hears of the choice.
    connect(button, &QPushButton::clicked, this, &AddKnifeTypeDlg::sltKnifeButtonClicked);
    connect(button, &QPushButton::clicked, this, &AddKnifeTypeDlg::on_btnImgCloseWindow_clicked);
    layout->addWidget(button);

    auto* name = new QLabel(__getPathTypeName(type), card);
    name->setObjectName(QStringLiteral("WizardLabel"));
    name->setFixedSize(kKindCardWidth, 20);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    grid->appendWidget(card);
}

QString AddKnifeTypeDlg::__getPathTypeName(const PathType& type)
{
    // Indexed by the kind's number, so the order is fixed: 9 gives "2D Thread" and 16 gives
    // "VToolPath". A new kind needs its name at its own number.
    static const char* const names[] = {
        QT_TR_NOOP("2D Pocket"),   QT_TR_NOOP("2D Contour"),   QT_TR_NOOP("2D Drilling"),
        QT_TR_NOOP("Laser Image"), QT_TR_NOOP("Laser Vector"), QT_TR_NOOP("Toolpath"),
        QT_TR_NOOP("3D Relief"),   QT_TR_NOOP("3D Pocket"),    QT_TR_NOOP("3D Contour"),
        QT_TR_NOOP("2D Thread"),   QT_TR_NOOP("3D Drilling"),  QT_TR_NOOP("Rotary Carving"),
        QT_TR_NOOP("3D Thread"),   QT_TR_NOOP("2D Chamfer"),   QT_TR_NOOP("3D Chamfer"),
        QT_TR_NOOP("4Axis"),       QT_TR_NOOP("VToolPath"),    QT_TR_NOOP("Tangential Cut"),
    };
    const int index = static_cast<int>(type);
    // Guards the array against numbers without an entry; 18, for example, gets the same name as
    // kind 5.
    if (index < 0 || index >= static_cast<int>(std::size(names)))
        return tr("Toolpath");
    return tr(names[index]);
}

void AddKnifeTypeDlg::on_btnImgCloseWindow_clicked()
{
    // Closing only hides the dialog, as WA_DeleteOnClose is not set, so the same instance can be
    // shown again.
    close();
}

void AddKnifeTypeDlg::on_btnMainCancel_clicked()
{
    close();
}

bool AddKnifeTypeDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The icons merely observe the event. It then goes to the base class, which does not consume
    // it, so the watched widget still receives it.
    m_icons.filter(watched, event);
    return QWidget::eventFilter(watched, event);
}

void AddKnifeTypeDlg::showEvent(QShowEvent* event)
{
    // A window shown again may otherwise come up beneath others.
    raise();
    QWidget::showEvent(event);
}

void AddKnifeTypeDlg::sltKnifeButtonClicked()
{
    // sender() is null when the slot is called directly instead of through a signal; nothing is
    // sent then.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    const int type = button->property("pathType").toInt();
    // 3D Drilling (10) goes out with an empty list, while 2D Pocket (0) and 3D Relief (6) carry
    // the stored selection.
    emit sigAddCutterPath(PathType(type),
                          choosesFacesLater(type) ? std::vector<std::string>() : selected);
}
