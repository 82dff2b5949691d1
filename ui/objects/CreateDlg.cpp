/*
 * Drives a panel of shape buttons and size inputs whose current values are handed to the
 * Interaction facade as a pending placement. A button click sets the kind, ends placement and
 * starts it again; a finished edit does the same after narrowing the rectangle's radius ranges.
 * Two routes leave a shape click: the on_..._clicked slots deal with placement, the button groups
 * with the visible page and the panel's height. The kind in m_nKind is what restarting and closing
 * go by, so it has to be set before either runs.
 */
#include "ui/objects/CreateDlg.h"

#include "project/ProjectManager.h"
#include "workspace/Interaction.h"

#include "ui_CreateDlg.h"

#include <QButtonGroup>
#include <QShowEvent>

#include <algorithm>
#include <limits>

namespace {

// The panel's height per shape form, by page and shape id.
constexpr int kHeights3D[3] = {412, 347, 412};
// Indexed by the ids given to the button groups in __initUi, which are also the indexes of the
// stacked pages: circle 290, rectangle 492, ellipse 347. Reordering one of the three means
// reordering all of them.
constexpr int kHeights2D[3] = {290, 492, 347};

// The smallest size a primitive accepts, mm.
constexpr double kLeastSize = 0.001;

// Reads the text rather than getValue(), so the primitive gets the number the user sees.
// QString::toFloat() gives 0 for text that is not a plain number.
float shown(const UnitDoubleSpinBox* box)
{
    return box->text().toFloat();
}

// The same reading in double, for the cone frustum, whose sizes are passed on as doubles.
double shownDouble(const UnitDoubleSpinBox* box)
{
    return box->text().toDouble();
}

// The corner inputs, in the order of the corner rules.
enum Corner { TopLeft = 0, LeftBottom = 1, TopRight = 2, RightBottom = 3 };

// Clamps at zero so the range cannot turn upside down: with a shorter side of 4 and a neighbour
// radius of 6 the bound would be -2, and the box gets 0 to 0.
void setUpperBound(UnitDoubleSpinBox* box, double upper)
{
    box->setRange(0.0, std::max(upper, 0.0));
}

} // namespace

// The inputs are wired before the defaults go in, so a text change made by a default already
// reaches the radius and corner handlers. The height set last is the one kHeights3D holds for the
// cube, the shape of the first show.
CreateDlg::CreateDlg(Interaction* facade, QWidget* parent)
    : FloatingObjectDialog(QStringLiteral("CreateDlg"), parent), facade(facade),
      ui(new Ui::CreateDlg)
{
    ui->setupUi(this);
    ui->titleWdg->setWindowTitle(tr("Create"));
    __initUi();
    __initUiValues();
    setFixedHeight(412);
}

// Frees just the struct of pointers; the widgets it points to are children of the dialog and go
// with it.
CreateDlg::~CreateDlg()
{
    delete ui;
}

// Sets limits, groups, connections and images once. The shape buttons' own slots are not connected
// here: setupUi() links them by name, on_<object name>_clicked, so renaming a button in the form
// or its slot cuts the link without a build error.
void CreateDlg::__initUi()
{
    ui->titleWdg->setContentsMargins(16, 0, 16, 0);
    connect(ui->titleWdg, &MenuTitleWdg::sigCloseWindow, this, &CreateDlg::sltCloseWindow);

    UnitDoubleSpinBox* const sizes[] = {ui->UnitDouble_DiameterX,
                                        ui->UnitDouble_DiameterY,
                                        ui->UnitDouble_DiameterZ,
                                        ui->UnitDouble_Diameter,
                                        ui->UnitDouble_Height,
                                        ui->UnitDouble_Top_Diameter,
                                        ui->UnitDouble_Bottom_Diameter,
                                        ui->UnitDouble_Height_2,
                                        ui->UnitDouble_Circle_Diameter,
                                        ui->UnitDouble_renameL,
                                        ui->UnitDouble_renameW,
                                        ui->UnitDouble_LongAxis_Diameter,
                                        ui->UnitDOuble_ShortAxis_Diameter};
    // In the order of the Corner enum, because the index becomes the argument of __cornerChanged,
    // which looks the box up in an array of its own.
    UnitDoubleSpinBox* const corners[] = {
        ui->UnitDouble_renameTopLeft, ui->UnitDouble_renameLeftbot, ui->UnitDouble_renameTopRight,
        ui->UnitDouble_renameRightbot};
    for (UnitDoubleSpinBox* box : sizes) {
        box->setDecimals(3);
        box->setAllowNegative(false);
        box->setRange(kLeastSize, std::numeric_limits<double>::max());
    }
    // The radius inputs may be 0 and so stay out of `sizes`; their upper bounds depend on length
    // and width and are set in sltUpdateCreateObjParameters and __cornerChanged.
    ui->UnitDouble_renameRadius->setDecimals(3);
    ui->UnitDouble_renameRadius->setAllowNegative(false);
    for (UnitDoubleSpinBox* box : corners)
        box->setAllowNegative(false);

    // The ids double as page indexes: __pageClicked and the shape handlers pass them straight to
    // setCurrentIndex, and __pageClicked looks buttons up by the current index.
    m_pages = new QButtonGroup(this);
    m_pages->addButton(ui->btn_3DModel, 0);
    m_pages->addButton(ui->btn_2DShape, 1);
    m_shapes2D = new QButtonGroup(this);
    m_shapes2D->addButton(ui->btn_2D_Circle, 0);
    m_shapes2D->addButton(ui->btn_2D_Rectangle, 1);
    m_shapes2D->addButton(ui->btn_2D_Ellipse, 2);
    m_shapes3D = new QButtonGroup(this);
    m_shapes3D->addButton(ui->btn_3DCube, 0);
    m_shapes3D->addButton(ui->btn_3DCylinder, 1);
    m_shapes3D->addButton(ui->btn_3DRoundTable, 2);
    connect(m_pages, &QButtonGroup::idClicked, this, &CreateDlg::__pageClicked);
    connect(m_shapes2D, &QButtonGroup::idClicked, this, &CreateDlg::__shape2DClicked);
    connect(m_shapes3D, &QButtonGroup::idClicked, this, &CreateDlg::__shape3DClicked);

    for (UnitDoubleSpinBox* box : sizes)
        connect(box, &UnitDoubleSpinBox::editingFinished, this,
                &CreateDlg::sltUpdateCreateObjParameters);
    connect(ui->UnitDouble_renameRadius, &UnitDoubleSpinBox::editingFinished, this,
            &CreateDlg::sltUpdateCreateObjParameters);
    for (UnitDoubleSpinBox* box : corners)
        connect(box, &UnitDoubleSpinBox::editingFinished, this,
                &CreateDlg::sltUpdateCreateObjParameters);

    // Radius and corners react on two levels: textChanged adjusts the other inputs while the user
    // types, editingFinished restarts the placement with the result.
    connect(ui->UnitDouble_renameRadius, &UnitDoubleSpinBox::textChanged, this,
            &CreateDlg::__radiusChanged);
    // The lambda takes a copy of the loop index, so each box keeps its own corner number after the
    // loop ends.
    for (int corner = 0; corner < 4; ++corner)
        connect(corners[corner], &UnitDoubleSpinBox::textChanged, this,
                [this, corner] { __cornerChanged(corner); });

    struct Image
    {
        UnitDoubleSpinBox* box;
        const char* path;
    };
    for (const Image& image :
         {Image{ui->UnitDouble_renameRadius, ":/images/ObjectImage/Object_radiusImg.svg"},
          Image{ui->UnitDouble_renameTopLeft, ":/images/ObjectImage/Object_radiusTopLeftImg.svg"},
          Image{ui->UnitDouble_renameTopRight, ":/images/ObjectImage/Object_radiusTopRightImg.svg"},
          Image{ui->UnitDouble_renameLeftbot,
                ":/images/ObjectImage/Object_radiusLeftbottomImg.svg"},
          Image{ui->UnitDouble_renameRightbot,
                ":/images/ObjectImage/Object_radiusRightbottomImg.svg"}}) {
        QString path = QString::fromLatin1(image.path);
        image.box->setDirectionbkImagePath(path);
    }
    struct Icon
    {
        QAbstractButton* button;
        const char* path;
    };
    for (const Icon& icon :
         {Icon{ui->btn_3DCube, ":/images/ObjectImage/Object_3DBtnCube.svg"},
          Icon{ui->btn_3DCylinder, ":/images/ObjectImage/Object_3DBtnCylinder.svg"},
          Icon{ui->btn_3DRoundTable, ":/images/ObjectImage/Object_3DBtnRoundTable.svg"},
          Icon{ui->btn_2D_Circle, ":/images/ObjectImage/Object_2DBtnCube.svg"},
          Icon{ui->btn_2D_Rectangle, ":/images/ObjectImage/Object_2DRectangle.svg"},
          Icon{ui->btn_2D_Ellipse, ":/images/ObjectImage/Object_2DBtnCylinder.svg"}}) {
        icon.button->setIcon(QIcon(QString::fromLatin1(icon.path)));
        icon.button->setIconSize(QSize(48, 48));
    }
}

// Length and width are filled before the radius, since the corner handler that a radius change can
// set off computes its bounds from both.
void CreateDlg::__initUiValues()
{
    struct Default
    {
        UnitDoubleSpinBox* box;
        const char* text;
    };
    for (const Default& value :
         {Default{ui->UnitDouble_DiameterX, "20"}, Default{ui->UnitDouble_DiameterY, "10"},
          Default{ui->UnitDouble_DiameterZ, "5"}, Default{ui->UnitDouble_Diameter, "20"},
          Default{ui->UnitDouble_Height, "10"}, Default{ui->UnitDouble_Top_Diameter, "10"},
          Default{ui->UnitDouble_Bottom_Diameter, "20"}, Default{ui->UnitDouble_Height_2, "10"},
          Default{ui->UnitDouble_Circle_Diameter, "20"}, Default{ui->UnitDouble_renameL, "20"},
          Default{ui->UnitDouble_renameW, "10"}, Default{ui->UnitDouble_renameRadius, "0"},
          Default{ui->UnitDouble_LongAxis_Diameter, "20"},
          Default{ui->UnitDOuble_ShortAxis_Diameter, "10"}})
        value.box->setText(QString::fromLatin1(value.text));
}

// Turns to the 3D or 2D page and makes one of its shapes the current kind. It clicks the shape's
// button instead of calling the handlers, so both routes run: placement starts and the sub-page
// follows.
void CreateDlg::__pageClicked(int id)
{
    ui->stackedWidget->setCurrentIndex(id);
    if (id == 1) {
        if (m_b2DFirstVisit) {
            // click() starts the placement. The setChecked() after it just makes sure of the
            // checked look; it emits no clicked signal and so starts nothing twice.
            ui->btn_2D_Circle->click();
            ui->btn_2D_Circle->setChecked(true);
            m_b2DFirstVisit = false;
            ui->stackedWidget_2DShapeCategory->setCurrentIndex(0);
        } else if (QAbstractButton* last =
                       m_shapes2D->button(ui->stackedWidget_2DShapeCategory->currentIndex())) {
            // On a return to the page the shape last shown is clicked again, because m_nKind still
            // names a shape of the other page.
            last->click();
        }
        // The two pages have separate height tables, so the height is set for the shape now
        // showing, whichever branch ran.
        setFixedHeight(kHeights2D[ui->stackedWidget_2DShapeCategory->currentIndex()]);
        return;
    }
    if (id == 0) {
        if (m_b3DFirstVisit) {
            ui->stackedWidget_3DShapeCategory->setCurrentIndex(0);
            ui->btn_3DCube->click();
            ui->btn_3DCube->setChecked(true);
            m_b3DFirstVisit = false;
        } else if (QAbstractButton* last =
                       m_shapes3D->button(ui->stackedWidget_3DShapeCategory->currentIndex())) {
            last->click();
        }
        setFixedHeight(kHeights3D[ui->stackedWidget_3DShapeCategory->currentIndex()]);
    }
}

void CreateDlg::__shape2DClicked(int id)
{
    ui->stackedWidget_2DShapeCategory->setCurrentIndex(id);
    // An id outside the table leaves the height as it is; without the check it would read past the
    // array.
    if (id >= 0 && id <= 2)
        setFixedHeight(kHeights2D[id]);
}

void CreateDlg::__shape3DClicked(int id)
{
    ui->stackedWidget_3DShapeCategory->setCurrentIndex(id);
    if (id >= 0 && id <= 2)
        setFixedHeight(kHeights3D[id]);
}

// The facade ends models and 2D shapes through different calls. The test relies on the enum order:
// Cube, Cylinder and ConeFrustum are 0 to 2, Circle is 3.
void CreateDlg::__exitPlacement(int kind)
{
    if (kind < Circle)
        facade->exitCreatModelObj();
    else
        facade->exitCreatGraphicObj();
}

// The kind is stored first because __startPlacement takes it from m_nKind, not from an argument.
void CreateDlg::__chooseKind(int kind)
{
    m_nKind = kind;
    __exitPlacement(kind);
    __startPlacement();
}

void CreateDlg::on_btn_3DCube_clicked()
{
    __chooseKind(Cube);
}
void CreateDlg::on_btn_3DCylinder_clicked()
{
    __chooseKind(Cylinder);
}
void CreateDlg::on_btn_3DRoundTable_clicked()
{
    __chooseKind(ConeFrustum);
}
void CreateDlg::on_btn_2D_Circle_clicked()
{
    __chooseKind(Circle);
}
void CreateDlg::on_btn_2D_Rectangle_clicked()
{
    __chooseKind(Rectangle);
}
void CreateDlg::on_btn_2D_Ellipse_clicked()
{
    __chooseKind(Ellipse);
}

// The status line's words while a shape of the kind waits for its click.
static QString createDlgPlacementHint(int kind)
{
    switch (kind) {
    case CreateDlg::Cube:
        return CreateDlg::tr("Click in the view to place the cube");
    case CreateDlg::Cylinder:
        return CreateDlg::tr("Click in the view to place the cylinder");
    case CreateDlg::ConeFrustum:
        return CreateDlg::tr("Click in the view to place the cone frustum");
    case CreateDlg::Circle:
        return CreateDlg::tr("Click in the view to place the circle");
    case CreateDlg::Rectangle:
        return CreateDlg::tr("Click in the view to place the rectangle");
    case CreateDlg::Ellipse:
        return CreateDlg::tr("Click in the view to place the ellipse");
    default:
        return QString();
    }
}

// Sends the hint, then hands the facade the sizes of the current kind. The first argument numbers
// the shape within its group, so cube and circle are both 0, cylinder and rectangle 1, frustum and
// ellipse 2.
void CreateDlg::__startPlacement()
{
    emit sigPlacementHint(createDlgPlacementHint(m_nKind));
    // Asked for at each start, so the placement follows the project that is open now and not the
    // one from when the panel was built.
    const bool fourAxis = ProjectManager::getInstance().getProjectInfo().b4DType;
    switch (m_nKind) {
    case Cube:
        facade->creatModelObj(0, shown(ui->UnitDouble_DiameterX), shown(ui->UnitDouble_DiameterY),
                              shown(ui->UnitDouble_DiameterZ), fourAxis);
        break;
    case Cylinder:
        facade->creatModelObj(1, shown(ui->UnitDouble_Diameter), shown(ui->UnitDouble_Height),
                              fourAxis);
        break;
    case ConeFrustum:
        // The bottom diameter goes first.
        facade->creatModelObj(2, shownDouble(ui->UnitDouble_Bottom_Diameter),
                              shownDouble(ui->UnitDouble_Top_Diameter),
                              shownDouble(ui->UnitDouble_Height_2), true, fourAxis);
        break;
    case Circle: {
        // One diameter serves as both extents; the corner radii and the half axes after it are
        // unused by a circle and go as zero.
        const float diameter = shown(ui->UnitDouble_Circle_Diameter);
        facade->creatGraphicObj(0, diameter, diameter, fourAxis, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f);
        break;
    }
    // The corners are passed clockwise from the top left: top left, top right, right bottom, left
    // bottom. That is not the order of the Corner enum, so the enum cannot be used to loop over
    // them here.
    case Rectangle:
        facade->creatGraphicObj(
            1, shown(ui->UnitDouble_renameL), shown(ui->UnitDouble_renameW), fourAxis,
            shown(ui->UnitDouble_renameTopLeft), shown(ui->UnitDouble_renameTopRight),
            shown(ui->UnitDouble_renameRightbot), shown(ui->UnitDouble_renameLeftbot), 0.0f, 0.0f);
        break;
    case Ellipse:
        // The inputs hold full axes while the last two arguments are half of them: the defaults 20
        // and 10 are passed as 10 and 5.
        facade->creatGraphicObj(2, 0.0f, 0.0f, fourAxis, 0.0f, 0.0f, 0.0f, 0.0f,
                                shown(ui->UnitDouble_LongAxis_Diameter) * 0.5f,
                                shown(ui->UnitDOuble_ShortAxis_Diameter) * 0.5f);
        break;
    default:
        break;
    }
}

// Runs after each finished edit and on later shows. For a rectangle of 20 by 10 the common radius
// may reach 5, and a left bottom corner of 3 leaves the top left one up to 7. The ranges are set
// before the placement restarts, so a value they change is already the one handed on.
void CreateDlg::sltUpdateCreateObjParameters()
{
    const double length = ui->UnitDouble_renameL->getValue();
    const double width = ui->UnitDouble_renameW->getValue();
    const double shorter = std::min(length, width);
    setUpperBound(ui->UnitDouble_renameRadius, std::min(length * 0.5, width * 0.5));
    setUpperBound(ui->UnitDouble_renameTopLeft, shorter - ui->UnitDouble_renameLeftbot->getValue());
    setUpperBound(ui->UnitDouble_renameLeftbot, shorter - ui->UnitDouble_renameTopLeft->getValue());
    setUpperBound(ui->UnitDouble_renameTopRight,
                  shorter - ui->UnitDouble_renameRightbot->getValue());
    setUpperBound(ui->UnitDouble_renameRightbot,
                  shorter - ui->UnitDouble_renameTopRight->getValue());
    // The pending primitive was given its sizes when placement began, so a new size takes effect
    // by ending that placement and starting another.
    __exitPlacement(m_nKind);
    __startPlacement();
}

// Copies the common radius to all four corners. Each setValue that alters a text comes back
// through __cornerChanged and moves the neighbours' bounds. Nothing is copied the other way, so
// after a single corner is edited the radius input keeps its old number.
void CreateDlg::__radiusChanged()
{
    const double radius = ui->UnitDouble_renameRadius->getValue();
    for (UnitDoubleSpinBox* corner : {ui->UnitDouble_renameTopLeft, ui->UnitDouble_renameLeftbot,
                                      ui->UnitDouble_renameTopRight, ui->UnitDouble_renameRightbot})
        corner->setValue(radius);
}

// Two corners on one side together take at most the shorter side.
void CreateDlg::__cornerChanged(int corner)
{
    UnitDoubleSpinBox* const boxes[4] = {ui->UnitDouble_renameTopLeft, ui->UnitDouble_renameLeftbot,
                                         ui->UnitDouble_renameTopRight,
                                         ui->UnitDouble_renameRightbot};
    // The neighbour on the same left or right edge, and on the same top or
    // bottom edge.
    constexpr int sideNeighbour[4] = {LeftBottom, TopLeft, RightBottom, TopRight};
    constexpr int endNeighbour[4] = {TopRight, RightBottom, TopLeft, LeftBottom};
    const double length = ui->UnitDouble_renameL->getValue();
    const double width = ui->UnitDouble_renameW->getValue();
    const double value = boxes[corner]->getValue();
    // At length 20 and width 10, a corner of 3 leaves its side neighbour up to 7 and its end
    // neighbour up to the full width of 10. At 10 by 10 both neighbours get 7.
    setUpperBound(boxes[sideNeighbour[corner]], width <= length ? width - value : length);
    setUpperBound(boxes[endNeighbour[corner]], length <= width ? length - value : width);
}

void CreateDlg::showEvent(QShowEvent* event)
{
    // Not the rounded base's: the mask follows the fixed heights' resizes.
    QWidget::showEvent(event);
    // The click runs __pageClicked(0), which clicks the cube and clears the flag. That already
    // starts the placement, hence the return before the restart below.
    if (m_b3DFirstVisit) {
        ui->btn_3DModel->click();
        ui->btn_3DModel->setChecked(true);
        return;
    }
    // Closing ended the placement but kept m_nKind and the inputs, so this resumes the last shape
    // with its sizes.
    sltUpdateCreateObjParameters();
}

// The dialog is hidden, not destroyed, so shape and sizes are there at the next show. The empty
// hint clears the one __startPlacement sent.
void CreateDlg::sltCloseWindow()
{
    emit sigcloseBtnCheckable(dialogName());
    __exitPlacement(m_nKind);
    emit sigPlacementHint(QString());
    hide();
}
