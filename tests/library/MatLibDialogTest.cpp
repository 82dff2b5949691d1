// The material library dialog on a seeded library file of the test's own:
// browsing (categories, official and user materials, stock sizes, shapes,
// pictures) and every write (material rows, sizes, deletions) with its
// queue rows, change stamp and single close notice, including failed
// writes that must change nothing and say so.
#include "library/LibrarySchema.h"
#include "library/MaterialCacheRefresh.h"
#include "library/MaterialDataCtrl.h"
#include "library/ui/ListWidgetDelegate.h"
#include "library/ui/MaterialItemWidget.h"
#include "library/ui/MaterialLibDialog.h"
#include "library/ui/MaterialLibDialogForm.h"
#include "project/ProjectManager.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/library/MatLibDialogDriver.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PngBytes.h"
#include "widgets/CusComboBox.h"
#include "widgets/ExpandableListWidget.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace matlibtest {

// The change stamp every test starts with. It lies far in the past, so a write that stamps the
// current time always differs from it, and an unchanged value shows that nothing was stamped.
constexpr const char* kOldStamp = "2000-01-01T00:00:00Z";

// Encodes one flat colour as a picture. PNG is lossless, so the pixel read back by
// roughImageColour() can be compared exactly and tells which category's picture is on show.
QByteArray solidPng(QRgb colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A test fills the file first and then calls open(), which loads the cache and builds the dialog
// on it. SQL run after open() changes the file behind the dialog's back; tests use that to put
// back the stamp, drop a table or plant a trigger that refuses a write.
class MatLibDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSqlDatabase db = file.arrange();
        ASSERT_TRUE(LibrarySchema::createMissingTables(db));
        // The stamp needs an existing row: an UPDATE on an empty t_SystemParameters would succeed
        // without storing anything, and stamp() would have nothing to read.
        file.exec({QStringLiteral("INSERT INTO t_SystemParameters (id, customerLastUpdate) "
                                  "VALUES ('1', '%1')")
                       .arg(kOldStamp)});
    }
    // The cache is a singleton and outlives the test, so its lists are emptied or the next test
    // would start with these rows. The dialog goes first, so it never stands on an emptied cache.
    void TearDown() override
    {
        dialog.reset();
        MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
        cache->setLstMachine({});
        cache->setLstMaterial({});
        cache->setLstMaterialObj({});
        cache->setLstMaterialSpec({});
    }

    // Metal (red picture) with the official Aluminium and its official bar;
    // Wood (green picture) with the user's Oak (a board and a dowel) and
    // Pine (no sizes); Oak has two rows of cutting data.
    void seed()
    {
        // Metal goes in before Wood: the tests count on it being the first entry, the one whose
        // red picture shows on opening.
        insertCategory("cat-metal", "Metal", solidPng(qRgb(255, 0, 0)));
        insertCategory("cat-wood", "Wood", solidPng(qRgb(0, 255, 0)));
        // These inserts mostly name no columns, so they depend on the column order and count of
        // the schema. The official size has one value more than the user's sizes, the 'g' before
        // the date; a new column in one of these tables means a new value here.
        file.exec({
            "INSERT INTO t_MaterialList VALUES ('m-alu', 'cat-metal', 'Aluminium', 'x')",
            "INSERT INTO t_MaterialSpecs VALUES ('s-bar', 'm-alu', 'Bar', 'R', 100, 50, 20, 0, "
            "'g', 'x')",
            "INSERT INTO t_CustomerMaterialList VALUES ('u-oak', 'cat-wood', 'Oak', 'x')",
            "INSERT INTO t_CustomerMaterialList VALUES ('u-pine', 'cat-wood', 'Pine', 'x')",
            "INSERT INTO t_CustomerMaterialSpecs VALUES ('us-board', 'u-oak', 'Board', 'R', 200, "
            "100, 18, 0, 'x')",
            "INSERT INTO t_CustomerMaterialSpecs VALUES ('us-dowel', 'u-oak', 'Dowel', 'C', 80, 0, "
            "0, 12, 'x')",
            "INSERT INTO t_CustomerCutterProperties (propertiesId, materialId, cutterID) VALUES "
            "('p1', 'u-oak', 'c1')",
            "INSERT INTO t_CustomerCutterProperties (propertiesId, materialId, cutterID) VALUES "
            "('p2', 'u-oak', 'c2')",
        });
    }

    // The values are bound, not pasted into the statement, because PNG bytes can contain quotes
    // and zero bytes. The columns left out stay NULL, which the category save test relies on.
    void insertCategory(const QString& id, const QString& name, const QByteArray& picture)
    {
        QSqlDatabase db = file.arrange();
        QSqlQuery query(db);
        query.prepare("INSERT INTO t_MaterialCategory (materialCategoryID, materialCategoryName, "
                      "materialPic) VALUES (?, ?, ?)");
        query.addBindValue(id);
        query.addBindValue(name);
        query.addBindValue(picture);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

    // The cache must be filled before the dialog is built, since rows missing from it would not be
    // listed. A second call replaces the dialog and with it ui, so pointers to widgets or entries
    // taken before are no longer valid.
    void open()
    {
        refreshMaterialCache(QStringLiteral("MatLibDialogTestCache"));
        dialog = std::make_unique<MaterialLibDialog>();
        ui = dialog->form();
    }

    // Runs a query and returns one string per row, its cells joined by a bar and SQL NULL written
    // out, as in "cat-wood|Wood|NULL|NULL". That keeps NULL apart from an empty text. A failing
    // statement fails the test and gives an empty list, so a check for "no rows" cannot pass by a
    // typing error.
    QStringList rows(const QString& statement)
    {
        QSqlDatabase database = file.arrange();
        QSqlQuery query(database);
        QStringList out;
        EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.record().count(); ++i)
                cells << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Reads the first row; without one, value(0) gives an empty string instead of failing on the
    // index.
    QString stamp() { return rows("SELECT customerLastUpdate FROM t_SystemParameters").value(0); }

    QListWidgetItem* entry(const QString& name) const { return drive().entry(name); }
    void click(const QString& name) const { drive().click(name); }
    void chooseMaterial(const QString& category, const QString& material) const
    {
        drive().chooseMaterial(category, material);
    }
    MaterialItemWidget* rowOf(const QString& name) const { return drive().rowOf(name); }
    QStringList specNames() const { return drive().specNames(); }
    QRgb roughImageColour() const { return drive().roughImageColour(); }
    bool editing() const { return drive().editing(); }
    // Made anew for each call, so it follows the current dialog after another open(). It
    // dereferences the pointer, so open() must have run before any of the helpers above.
    librarytest::MatLibDriver drive() const { return librarytest::MatLibDriver(*dialog); }

    librarytest::LibraryFile file;
    // Stands in for the user at message boxes. A box blocks the click that raises it, so the
    // answer has to be given before that click; the boxes met are read from script.boxes
    // afterwards.
    ModalScript script;
    std::unique_ptr<MaterialLibDialog> dialog;
    Ui::MaterialLibDlg* ui = nullptr;
};

TEST_F(MatLibDialog, WithoutCategoriesEverythingIsEmptyAndDisabled)
{
    // No seed() here: the tables exist but hold no category, so there is no first entry to select.
    open();
    EXPECT_EQ(ui->listWidget->count(), 0);
    EXPECT_EQ(ui->listWidget_MaterialSpec->count(), 0);
    EXPECT_TRUE(ui->lineEdit_name->text().isEmpty());
    EXPECT_FALSE(ui->btnBrdrAdd->isEnabled());
    EXPECT_FALSE(ui->btnBrdrEdit->isEnabled());
    EXPECT_FALSE(ui->btnBrdrMaterDelete->isEnabled());
}

TEST_F(MatLibDialog, OpensBrowsingOnTheFirstCategory)
{
    seed();
    open();
    EXPECT_EQ(dialog->objectName(), "MaterialLibDlg");
    EXPECT_EQ(dialog->windowTitle(), "Material Library");
    ASSERT_EQ(ui->listWidget->count(), 2); // categories only, collapsed
    EXPECT_EQ(ui->listWidget->currentRow(), 0);
    EXPECT_EQ(roughImageColour(), qRgb(255, 0, 0));
    // The row factory is installed: every entry shows a row widget.
    EXPECT_NE(rowOf("Metal"), nullptr);
    // A plain item delegate would make the cast return null, so this proves that the list draws
    // with its own one.
    EXPECT_NE(qobject_cast<ListWidgetDelegate*>(ui->listWidget->itemDelegate()), nullptr);
    // isHidden() reports a widget's own hidden state. isVisible() would be of no use here, as it
    // is false for every child of a dialog that has not been shown.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{ui->pushButton_cancel, ui->btnMainApply, ui->btnMainEdit,
                                         ui->lineEdit_Diameter, ui->label_diameter})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    for (QWidget* off : std::initializer_list<QWidget*>{
             ui->btnBrdrAdd, ui->btnBrdrEdit, ui->btnBrdrMaterDelete, ui->lineEdit_name,
             ui->comboBox_shape, ui->lineEdit_Length, ui->lineEdit_Width, ui->lineEdit_Height})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    // A child of a disabled widget counts as disabled too. With the panel itself enabled, the
    // fields checked above must have been switched off one by one.
    EXPECT_TRUE(ui->widgetMaterialParm->isEnabled());
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then press one of them.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
}

TEST_F(MatLibDialog, EntriesAre36PixelsHighWithTheirArrows)
{
    seed();
    open();
    // Expanding Wood puts materials into the list, so the loop below measures four entries on two
    // levels: Metal, Wood, Oak and Pine.
    click("Wood");
    ListWidgetDelegate* drawer = qobject_cast<ListWidgetDelegate*>(ui->listWidget->itemDelegate());
    ASSERT_NE(drawer, nullptr);
    QStyleOptionViewItem option;
    // The offered height of 10 is deliberately wrong for an entry: the size hint must give 36
    // whatever the option says.
    option.rect = QRect(0, 0, 264, 10);
    for (int row = 0; row < ui->listWidget->count(); ++row)
        EXPECT_EQ(drawer->sizeHint(option, ui->listWidget->model()->index(row, 0)).height(), 36);
    // 20 to 9 pixels inside the right edge, top at the middle less 6.
    EXPECT_EQ(ListWidgetDelegate::iconRect(QRect(0, 36, 264, 36)), QRect(243, 48, 12, 12));
    // An odd height, to pin the rounding. The right edge is 99, less 20 gives 79; the rows 0 to 34
    // have their middle at 17, less 6 gives 11.
    EXPECT_EQ(ListWidgetDelegate::iconRect(QRect(0, 0, 100, 35)), QRect(79, 11, 12, 12));
    EXPECT_EQ(ListWidgetDelegate::iconPath(0, true, false), ":/images/dropUp.svg");
    EXPECT_EQ(ListWidgetDelegate::iconPath(0, false, true), ":/images/dropDown.svg");
    EXPECT_EQ(ListWidgetDelegate::iconPath(1, false, true),
              ":/images/ControlImage/Control_dorpRight.svg");
    // For a level 1 entry the last argument alone changes the picture; compare the check above.
    EXPECT_EQ(ListWidgetDelegate::iconPath(1, false, false), ":/images/dropRight.svg");
    // A level other than 0 and 1 has no arrow, and the empty path says so.
    EXPECT_TRUE(ListWidgetDelegate::iconPath(2, false, false).isEmpty());
    // QPixmap reports a missing or undecodable resource only by being null, so a wrong path would
    // otherwise show up as nothing but a blank spot.
    for (const char* path :
         {":/images/dropUp.svg", ":/images/dropDown.svg", ":/images/dropRight.svg",
          ":/images/rough-4axis-1.png", ":/images/rough-4axis-2.png"})
        EXPECT_FALSE(QPixmap(path).isNull()) << path;
}

// Only text and arrow are painted: a selected entry gets no highlight of
// its own, and a level the list does not know draws nothing at all.
TEST_F(MatLibDialog, EntriesPaintNoBackground)
{
    ListWidgetDelegate drawer;
    QStandardItemModel model(1, 1);
    const QRect entryRect(0, 0, 264, 36);
    // Paints one entry on a transparent canvas and counts the touched pixels inside and outside
    // the arrow's rectangle. The model entry has no text, so a pixel outside can only come from a
    // background or a highlight.
    auto paintedPixels = [&](int level, bool selected) {
        model.setData(model.index(0, 0), level, ExpandableListWidget::LevelRole);
        QImage canvas(entryRect.size(), QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = entryRect;
        option.state = selected ? QStyle::State_Selected : QStyle::State_None;
        drawer.paint(&painter, option, model.index(0, 0));
        // Painting is finished before the pixels are read, so that the image holds all that was
        // drawn.
        painter.end();
        int inside = 0;
        int outside = 0;
        const QRect icon = ListWidgetDelegate::iconRect(entryRect);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (qAlpha(canvas.pixel(x, y)) != 0)
                    ++(icon.contains(x, y) ? inside : outside);
        return std::make_pair(inside, outside);
    };
    for (int level : {0, 1}) {
        for (bool selected : {false, true}) {
            const auto [inside, outside] = paintedPixels(level, selected);
            EXPECT_GT(inside, 0) << level << selected;
            EXPECT_EQ(outside, 0) << level << selected; // no text set, no background
        }
    }
    // Selected on purpose: even then an unknown level must leave the canvas untouched, inside the
    // arrow's rectangle as well.
    EXPECT_EQ(paintedPixels(2, true), std::make_pair(0, 0));
}

// The open project's stock category cannot be edited or deleted here: the
// entry's name role and id are compared with it after a rebuild.
TEST_F(MatLibDialog, TheProjectsCategoryIsGuardedAfterARebuild)
{
    seed();
    open();
    ProjectManager& project = ProjectManager::getInstance();
    // ProjectManager is shared by all tests in the process, so the stock material is copied here
    // and put back at the end.
    const MaterialInfo kept = project.getProjectInfo().stStockInfo.material;
    project.setIsHaveProject(true);
    project.getProjectInfo().stStockInfo.material.id = "cat-wood";
    project.getProjectInfo().stStockInfo.material.name = "Wood";
    const struct
    {
        const char* name;
        bool guarded;
    } cases[] = {{"Wood", true}, {"Metal", false}};
    // The guarded category comes first, so the second pass also shows that the buttons are enabled
    // again once another category is current.
    for (const auto& c : cases) {
        click(c.name); // remembered as the category row to restore
        dialog->updateWindow(true);
        // The rebuild makes new entries. If it lost the selection, the button checks below would
        // speak of some other entry.
        EXPECT_EQ(ui->listWidget->currentItem()->data(ExpandableListWidget::NameRole), c.name);
        EXPECT_EQ(ui->btnBrdrMaterDelete->isEnabled(), !c.guarded) << c.name;
        EXPECT_EQ(ui->btnBrdrEdit->isEnabled(), !c.guarded) << c.name;
        EXPECT_EQ(ui->action_delete_material->isEnabled(), !c.guarded) << c.name;
    }
    // Restores what later tests share; the flag goes back to false, the state of having no
    // project.
    project.getProjectInfo().stStockInfo.material = kept;
    project.setIsHaveProject(false);
}

TEST_F(MatLibDialog, OfficialMaterialShowsItsSizesReadOnly)
{
    seed();
    open();
    chooseMaterial("Metal", "Aluminium");
    EXPECT_EQ(specNames(), QStringList{"Bar"});
    EXPECT_EQ(ui->lineEdit_name->text(), "Bar");
    // Compared as numbers, so the check does not depend on how many decimals the field shows.
    EXPECT_EQ(ui->lineEdit_Length->text().toDouble(), 100.0);
    EXPECT_EQ(ui->lineEdit_Width->text().toDouble(), 50.0);
    // The same buttons are enabled for a user's material with sizes; here they stay off because
    // Aluminium comes from the official table.
    EXPECT_FALSE(ui->btnBrdrAdd->isEnabled());
    EXPECT_FALSE(ui->btnBrdrEdit->isEnabled());
    EXPECT_FALSE(ui->btnBrdrMaterDelete->isEnabled());
}

TEST_F(MatLibDialog, UserMaterialWithoutSizesOffersOnlyAdd)
{
    seed();
    open();
    // Oak comes first because it has sizes: its edit button is on, so the move to Pine must
    // actively switch it off instead of merely finding it off.
    chooseMaterial("Wood", "Oak");
    EXPECT_EQ(specNames(), (QStringList{"Board", "Dowel"}));
    EXPECT_TRUE(ui->btnBrdrEdit->isEnabled());
    // Wood is already expanded, so Pine's entry can be clicked directly.
    click("Pine");
    EXPECT_TRUE(specNames().isEmpty());
    EXPECT_TRUE(ui->btnBrdrAdd->isEnabled());
    EXPECT_FALSE(ui->btnBrdrEdit->isEnabled());
    EXPECT_FALSE(ui->btnBrdrMaterDelete->isEnabled());
}

TEST_F(MatLibDialog, OnlyAnUpperCaseRIsACuboid)
{
    seed();
    // Four sizes that differ only in name and shape. The comparison is exact: a lower-case r or an
    // empty shape counts as not a cuboid and gives index 1, the same as C.
    file.exec({"INSERT INTO t_CustomerMaterialSpecs (materialSpecsID, materialID, materialName, "
               "materialShape) VALUES ('a', 'u-pine', 'lower r', 'r'), ('b', 'u-pine', 'empty', "
               "''), ('c', 'u-pine', 'upper R', 'R'), ('d', 'u-pine', 'C', 'C')"});
    open();
    chooseMaterial("Wood", "Pine");
    const struct
    {
        const char* name;
        int index;
    } cases[] = {{"lower r", 1}, {"empty", 1}, {"upper R", 0}, {"C", 1}};
    for (const auto& c : cases) {
        const QList<QListWidgetItem*> found =
            ui->listWidget_MaterialSpec->findItems(c.name, Qt::MatchExactly);
        // Must stop the test here, since first() on an empty list is not allowed.
        ASSERT_EQ(found.size(), 1) << c.name;
        // Changing the current entry is enough to fill the size panel; no click signal is needed.
        ui->listWidget_MaterialSpec->setCurrentItem(found.first());
        EXPECT_EQ(ui->comboBox_shape->currentIndex(), c.index) << c.name;
    }
}

TEST_F(MatLibDialog, TheShapeSwitchesItsSizeFields)
{
    seed();
    open();
    // No size is selected at this point, so the visible fields must follow the shape box itself
    // and not a stored size.
    ui->comboBox_shape->setCurrentIndex(1);
    EXPECT_TRUE(ui->label_width->isHidden());
    EXPECT_TRUE(ui->lineEdit_Width->isHidden());
    EXPECT_TRUE(ui->lineEdit_Height->isHidden());
    EXPECT_FALSE(ui->lineEdit_Diameter->isHidden());
    EXPECT_FALSE(ui->label_diameter->isHidden());
    EXPECT_EQ(ui->label_length->text(), "Length(L)");
    // Switching back must undo each change: width and height return, the diameter goes, and the
    // length label changes its letter again.
    ui->comboBox_shape->setCurrentIndex(0);
    EXPECT_FALSE(ui->lineEdit_Width->isHidden());
    EXPECT_FALSE(ui->label_height->isHidden());
    EXPECT_TRUE(ui->lineEdit_Diameter->isHidden());
    EXPECT_EQ(ui->label_length->text(), "Length(X)");
}

TEST_F(MatLibDialog, CategoryPicturesFollowTheFirstMatchingName)
{
    // Two categories share a name but not an id. Blue against yellow tells which of the two
    // pictures is shown.
    insertCategory("cat-a", "Stone", solidPng(qRgb(0, 0, 255)));
    insertCategory("cat-b", "Stone", solidPng(qRgb(255, 255, 0)));
    // A picture whose header declares far more than may be decoded.
    insertCategory("cat-c", "Huge", brenwick::test::pngDeclaring(100000, 100000));
    file.exec({"INSERT INTO t_CustomerMaterialList VALUES ('u-1', 'cat-a', 'Granite', 'x')",
               "INSERT INTO t_CustomerMaterialList VALUES ('u-2', 'cat-b', 'Marble', 'x')"});
    open();
    // The entries are addressed by row from here on, because a search by name would find only the
    // first "Stone".
    ASSERT_EQ(ui->listWidget->count(), 3);
    // Both materials sit under the first "Stone".
    emit ui->listWidget->itemClicked(ui->listWidget->item(0));
    // Three categories and two materials. The rows are now Stone, Granite, Marble, the second
    // Stone and Huge, which is why the clicks below use 3 and 4.
    EXPECT_EQ(ui->listWidget->count(), 5);
    EXPECT_EQ(ui->listWidget->item(1)->data(ExpandableListWidget::NameRole), "Granite");
    EXPECT_EQ(ui->listWidget->item(2)->data(ExpandableListWidget::NameRole), "Marble");
    // The second "Stone" shows the first one's picture.
    emit ui->listWidget->itemClicked(ui->listWidget->item(3));
    EXPECT_EQ(roughImageColour(), qRgb(0, 0, 255));
    // The oversized picture is refused before decoding.
    emit ui->listWidget->itemClicked(ui->listWidget->item(4));
    // roughImageColour() gives 0 only when the label has no picture or a fully transparent black
    // pixel, so the blue of the previous click must be gone.
    EXPECT_EQ(roughImageColour(), 0u);
    // An entry named after no cached category shows the first one.
    ui->listWidget->item(4)->setData(ExpandableListWidget::NameRole, QStringLiteral("Unknown"));
    // The entry still stands for "Huge" in the file; only its name role was changed, and the
    // picture is looked up by that name.
    emit ui->listWidget->itemClicked(ui->listWidget->item(4));
    EXPECT_EQ(roughImageColour(), qRgb(0, 0, 255));
}

TEST_F(MatLibDialog, NeitherListOffersAContextMenu)
{
    seed();
    open();
    for (QListWidget* list :
         std::initializer_list<QListWidget*>{ui->listWidget, ui->listWidget_MaterialSpec}) {
        // With this policy Qt shows no menu of its own and only emits the signal. The test emits
        // it by hand, and no popup may open in answer.
        EXPECT_EQ(list->contextMenuPolicy(), Qt::CustomContextMenu);
        emit list->customContextMenuRequested(QPoint(5, 5));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(list->dragDropMode(), QAbstractItemView::NoDragDrop);
    }
}

TEST_F(MatLibDialog, AddingASizeStartsFromTheShownOneAndSavesHiddenBoxes)
{
    seed();
    open();
    chooseMaterial("Wood", "Oak"); // shows the board, 200 x 100 x 18
    ui->btnBrdrAdd->click();
    EXPECT_TRUE(editing());
    EXPECT_FALSE(ui->btnBrdrAdd->isEnabled());
    EXPECT_EQ(specNames().last(), "new material specifications");
    // Board and Dowel take rows 0 and 1, so the new size is row 2 and must be the current one: the
    // panel edits the current entry.
    EXPECT_EQ(ui->listWidget_MaterialSpec->currentRow(), 2);
    EXPECT_EQ(ui->lineEdit_name->text(), "new material specifications");
    EXPECT_EQ(ui->lineEdit_Length->text().toDouble(), 200.0);
    EXPECT_EQ(ui->lineEdit_Height->text().toDouble(), 18.0);

    ui->lineEdit_name->setText("Slab");
    // Typed while the field still shows. The change to the round shape then hides it, yet the 12.5
    // has to reach the database.
    ui->lineEdit_Width->setText("12.5");
    ui->comboBox_shape->setCurrentIndex(1); // width and height now hidden
    ui->lineEdit_Diameter->setText("7.25");
    ui->btnMainApply->click();
    EXPECT_FALSE(editing());
    EXPECT_EQ(specNames().last(), "Slab");
    // The entry carries the key of its row, which is how the saved row is found again below.
    const QString id = ui->listWidget_MaterialSpec->currentItem()->data(Qt::UserRole).toString();
    EXPECT_EQ(id.size(), 38);
    // Read once and used in the expected row: the size's own date and the library's change stamp
    // must be the same text, not just close in time.
    const QString now = stamp();
    EXPECT_NE(now, kOldStamp);
    EXPECT_EQ(rows(QStringLiteral("SELECT materialID, materialName, materialShape, length, "
                                  "width, height, diameter, lastUpdateDate FROM "
                                  "t_CustomerMaterialSpecs WHERE materialSpecsID = '%1'")
                       .arg(id)),
              QStringList{"u-oak|Slab|C|200|12.5|18|7.25|" + now});
    EXPECT_TRUE(dialog->isDataChanged());
    // The cache was refreshed from the file.
    bool cached = false;
    // The lists are filled from the cache, so a size saved only to the file would be missing from
    // them until the next refresh.
    for (const MaterialSpec& spec : MaterialDataCtrl::getInstance()->getLstMaterialSpec())
        cached = cached || spec.materialSpecId == id;
    EXPECT_TRUE(cached);
}

TEST_F(MatLibDialog, ApplyWithoutANameOnlyPrompts)
{
    seed();
    open();
    chooseMaterial("Wood", "Oak");
    ui->btnBrdrAdd->click();
    // An empty name is refused before anything is written, so the count stays at the two seeded
    // sizes and the stamp stays old.
    ui->lineEdit_name->clear();
    ui->btnMainApply->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Prompt");
    EXPECT_EQ(script.boxes[0].text, "Please enter a name !");
    // The new entry and its values stay open, so the user can add the name and apply again.
    EXPECT_TRUE(editing());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM t_CustomerMaterialSpecs"), QStringList{"2"});
    EXPECT_EQ(stamp(), kOldStamp);
}

TEST_F(MatLibDialog, CancelDropsANewSizeAndRestoresTheSavedValues)
{
    seed();
    open();
    chooseMaterial("Wood", "Oak");
    // Starts from the second size so that the result is telling: after the cancel the first size
    // is current, not the one the new size was started from.
    ui->listWidget_MaterialSpec->setCurrentRow(1); // the dowel
    ui->btnBrdrAdd->click();
    ui->lineEdit_Length->setText("999");
    ui->pushButton_cancel->click();
    EXPECT_FALSE(editing());
    EXPECT_EQ(specNames(), (QStringList{"Board", "Dowel"}));
    EXPECT_EQ(ui->listWidget_MaterialSpec->currentRow(), 0);
    // The board's stored length: neither the 999 typed before nor the dowel's 80.
    EXPECT_EQ(ui->lineEdit_Length->text().toDouble(), 200.0);

    // Cancelling an edit keeps the entry and shows its stored values again.
    ui->btnBrdrEdit->click();
    EXPECT_TRUE(editing());
    ui->lineEdit_name->setText("changed");
    ui->pushButton_cancel->click();
    EXPECT_EQ(ui->lineEdit_name->text(), "Board");
    // Neither cancel may write anything, so the stamp is still the seeded one.
    EXPECT_EQ(stamp(), kOldStamp);
}

TEST_F(MatLibDialog, EditingASizeUpdatesItsRow)
{
    seed();
    open();
    chooseMaterial("Wood", "Oak");
    // Choosing Oak made its first size current, so the edit applies to the board.
    ui->btnBrdrEdit->click();
    EXPECT_FALSE(ui->btnBrdrEdit->isEnabled());
    ui->lineEdit_name->setText("Thin board");
    ui->lineEdit_Height->setText("6");
    ui->btnMainApply->click();
    EXPECT_FALSE(editing());
    EXPECT_EQ(specNames().first(), "Thin board");
    // Looked up by the old key, which shows that the existing row was updated and not replaced by
    // a new one. The shape was not touched and stays R.
    EXPECT_EQ(rows("SELECT materialName, materialShape, height FROM t_CustomerMaterialSpecs "
                   "WHERE materialSpecsID = 'us-board'"),
              QStringList{"Thin board|R|6"});
    EXPECT_NE(stamp(), kOldStamp);
}

TEST_F(MatLibDialog, MaterialRowsAddAndRenameThroughTheList)
{
    seed();
    open();
    click("Wood");
    // The category row's add button makes "NEW Wood" and opens it for editing.
    drive().addMaterial("Wood", "NEW Wood");
    EXPECT_EQ(rows("SELECT materialCategoryID, materialSubcategoryName FROM "
                   "t_CustomerMaterialList WHERE materialSubcategoryName = 'NEW Wood'"),
              QStringList{"cat-wood|NEW Wood"});
    // Kept only to show that the add stamped the library; the rename below is judged against the
    // old stamp again.
    const QString added_stamp = stamp();
    EXPECT_NE(added_stamp, kOldStamp);

    // Renaming to the same name still writes and stamps.
    file.exec(
        {QStringLiteral("UPDATE t_SystemParameters SET customerLastUpdate = '%1'").arg(kOldStamp)});
    click("Oak");
    drive().renameMaterial("Oak", "Oak");
    // The stamp was put back to the old value just before, so a new one can come only from the
    // rename.
    EXPECT_NE(stamp(), kOldStamp);
    // The row's date and the library's stamp must match, as they do for a saved size.
    EXPECT_EQ(rows("SELECT materialSubcategoryName, lastUpdateDate FROM t_CustomerMaterialList "
                   "WHERE materialID = 'u-oak'"),
              QStringList{"Oak|" + stamp()});
    EXPECT_TRUE(dialog->isDataChanged());
}

TEST_F(MatLibDialog, DeletingAMaterialQueuesItAndEachCuttingDataRow)
{
    seed();
    open();
    chooseMaterial("Wood", "Oak");
    // Given before the click, because the deletion asks for confirmation and waits for the answer.
    script.answer(QMessageBox::Ok);
    rowOf("Oak")->findChild<QPushButton*>("btnDelete")->click();
    EXPECT_EQ(entry("Oak"), nullptr);
    EXPECT_TRUE(rows("SELECT * FROM t_CustomerMaterialList WHERE materialID = 'u-oak'").isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM t_CustomerMaterialSpecs WHERE materialID = 'u-oak'").isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM t_CustomerCutterProperties").isEmpty());
    // All queue rows below must carry exactly this time, so one deletion has one date throughout.
    const QString now = stamp();
    EXPECT_NE(now, kOldStamp);
    // Three queue rows: the two cutting-data rows and the material; the
    // sizes go with the material and are not queued.
    EXPECT_EQ(rows("SELECT tableName, pkColumn, pkValue, deletionDate FROM t_DeletionQueue "
                   "ORDER BY pkValue"),
              (QStringList{"t_CustomerCutterProperties|propertiesId|p1|" + now,
                           "t_CustomerCutterProperties|propertiesId|p2|" + now,
                           "t_CustomerMaterialList|materialID|u-oak|" + now}));
    // The deleted material was the chosen one. With it gone no sizes may stay listed, and there is
    // nothing to add a size to.
    EXPECT_TRUE(specNames().isEmpty());
    EXPECT_FALSE(ui->btnBrdrAdd->isEnabled());
}

TEST_F(MatLibDialog, AFailedMaterialDeletionChangesNothingAndSaysSo)
{
    seed();
    open();
    // Without the queue nothing could be carried to the cloud: the whole
    // deletion must be undone.
    file.exec({"DROP TABLE t_DeletionQueue"});
    chooseMaterial("Wood", "Oak");
    script.answer(QMessageBox::Ok);
    rowOf("Oak")->findChild<QPushButton*>("btnDelete")->click();
    // The first box is the confirmation, the second the warning about the failure.
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].title, "Warning");
    // Cutting data, sizes and materials are all checked, since a deletion undone only in part
    // would leave a material without its sizes or tools.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM t_CustomerCutterProperties"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM t_CustomerMaterialSpecs"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT materialID FROM t_CustomerMaterialList ORDER BY materialID"),
              (QStringList{"u-oak", "u-pine"}));
    EXPECT_EQ(stamp(), kOldStamp);
    // The changed flag decides on the notice at closing, so a deletion that was undone must not
    // set it.
    EXPECT_FALSE(dialog->isDataChanged());
    // The list was rebuilt and shows the material again.
    click("Wood");
    EXPECT_NE(entry("Oak"), nullptr);
}

TEST_F(MatLibDialog, DeletingSizes)
{
    seed();
    open();
    chooseMaterial("Wood", "Oak");
    // Declined: nothing happens.
    script.answer(QMessageBox::Cancel);
    // The decline is tried first: both sizes must remain for the next step to have the board to
    // delete.
    ui->btnBrdrMaterDelete->click();
    EXPECT_EQ(specNames().size(), 2);
    // The delete action asks the same question.
    script.answer(QMessageBox::Ok);
    ui->action_delete_material->trigger();
    // One box from the button and one from the action, so index 1 is the action's.
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].title, "Information");
    EXPECT_EQ(script.boxes[1].text, "This action cannot be undone. Delete this item?");
    EXPECT_EQ(specNames(), QStringList{"Dowel"});
    const QString now = stamp();
    EXPECT_NE(now, kOldStamp);
    // Without a WHERE, so this also proves that the declined deletion queued nothing.
    EXPECT_EQ(rows("SELECT tableName, pkColumn, pkValue, deletionDate FROM t_DeletionQueue"),
              QStringList{"t_CustomerMaterialSpecs|materialSpecsID|us-board|" + now});

    // An entry that was never saved leaves the list without a queue row.
    file.exec(
        {QStringLiteral("UPDATE t_SystemParameters SET customerLastUpdate = '%1'").arg(kOldStamp)});
    auto* unsaved = new QListWidgetItem("unsaved");
    unsaved->setData(Qt::UserRole, QStringLiteral("{not-stored}"));
    // The list widget takes ownership of the entry here, so the test must not delete it.
    ui->listWidget_MaterialSpec->addItem(unsaved);
    ui->listWidget_MaterialSpec->setCurrentItem(unsaved);
    script.answer(QMessageBox::Ok);
    ui->btnBrdrMaterDelete->click();
    EXPECT_EQ(specNames(), QStringList{"Dowel"});
    // Still only the board's row. Queueing a key that was never stored would send a deletion for
    // nothing, and the stamp must stay old for the same reason.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM t_DeletionQueue"), QStringList{"1"});
    EXPECT_EQ(stamp(), kOldStamp);
}

TEST_F(MatLibDialog, AFailedSaveWarnsAndKeepsEditing)
{
    seed();
    open();
    chooseMaterial("Wood", "Oak");
    // Refused at run time.
    file.exec({"CREATE TRIGGER refuse BEFORE INSERT ON t_CustomerMaterialSpecs BEGIN SELECT "
               "RAISE(ABORT, 'refused'); END"});
    // With the trigger in place the statement still prepares and fails only when it is run; the
    // second half of the test covers the other way to fail.
    ui->btnBrdrAdd->click();
    ui->lineEdit_name->setText("Slab");
    ui->btnMainApply->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Warning");
    EXPECT_TRUE(editing());
    // The entry takes the typed name only after a successful save, so it still shows its
    // placeholder name.
    EXPECT_EQ(specNames().last(), "new material specifications");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM t_CustomerMaterialSpecs"), QStringList{"2"});
    EXPECT_EQ(stamp(), kOldStamp);
    EXPECT_FALSE(dialog->isDataChanged());

    // Refused at preparation: the connection is closed all the same.
    file.exec({"DROP TABLE t_CustomerMaterialSpecs"});
    // The dialog is still editing after the first failure, so applying again needs no new input.
    // SQLite looks up table names while preparing, so with the table dropped it fails there.
    ui->btnMainApply->click();
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_TRUE(editing());
    // The second argument keeps database() from opening the connection itself, so this reports the
    // state in which the failed save left it.
    EXPECT_FALSE(QSqlDatabase::database(QSqlDatabase::defaultConnection, false).isOpen());
}

// A refused material add or rename, or a refused size deletion, leaves the
// database as it was, warns once and shows what is stored, not the edit.
TEST_F(MatLibDialog, RefusedRowWritesWarnOnceAndShowWhatIsStored)
{
    // Seeded once for all three cases. Each refused write must leave the file as it was, so the
    // next case starts from the same rows.
    seed();
    struct Case
    {
        const char* what;
        // The event and table of the trigger, inserted into the CREATE TRIGGER statement below; it
        // picks the one kind of write that is refused.
        const char* trigger;
        // The user's steps, run on a dialog opened after the trigger was created.
        std::function<void()> act;
    };
    const QStringList woodStored{"Oak", "Pine"};
    const QStringList oakStored{"Board", "Dowel"};
    const std::vector<Case> cases{
        {"add", "BEFORE INSERT ON t_CustomerMaterialList",
         [this] {
             click("Wood");
             drive().addMaterial("Wood", "Teak");
         }},
        {"rename", "BEFORE UPDATE ON t_CustomerMaterialList",
         [this] {
             chooseMaterial("Wood", "Oak");
             drive().renameMaterial("Oak", "Teak");
         }},
        {"size deletion", "BEFORE DELETE ON t_CustomerMaterialSpecs",
         [this] {
             chooseMaterial("Wood", "Oak");
             ui->listWidget_MaterialSpec->setCurrentRow(1);
             script.answer(QMessageBox::Ok);
             ui->btnBrdrMaterDelete->click();
             // The refused size is still listed and still curren
             EXPECT_EQ(specNames(), (QStringList{"Board", "Dowel"}));
             EXPECT_EQ(ui->listWidget_MaterialSpec->currentItem()->text(), "Dowel");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        file.exec({QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, "
                                  "'refused'); END")
                       .arg(c.trigger)});
        // The boxes pile up over the cases, and an earlier warning would be counted again.
        script.boxes.clear();
        // A fresh dialog for each case, so the changed flag checked below cannot come from the one
        // before.
        open();
        c.act();
        // Counts by title, because the size deletion also records its question, which is not a
        // warning.
        const auto warnings = std::count_if(script.boxes.begin(), script.boxes.end(),
                                            [](const auto& box) { return box.title == "Warning"; });
        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(stamp(), kOldStamp);
        EXPECT_FALSE(dialog->isDataChanged());
        EXPECT_EQ(rows("SELECT materialSubcategoryName FROM t_CustomerMaterialList WHERE "
                       "materialCategoryID = 'cat-wood' ORDER BY materialSubcategoryName"),
                  woodStored);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM t_CustomerMaterialSpecs"), QStringList{"2"});
        // A refused deletion must take its queue row back too, or the next sync would delete a
        // size that is still here.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM t_DeletionQueue"), QStringList{"0"});

        // What the lists show, expanded afresh, is what is stored.
        if (entry("Oak") == nullptr)
            click("Wood");
        // Collects the names that have an entry. "Teak" and "NEW Wood" are what the refused edits
        // would leave behind; the order of the search gives Oak, Pine, as in woodStored.
        QStringList shown;
        for (const char* name : {"Oak", "Pine", "Teak", "NEW Wood"})
            if (entry(name))
                shown << name;
        EXPECT_EQ(shown, woodStored);
        click("Oak");
        EXPECT_EQ(specNames(), oakStored);
        // Each case creates a trigger of the same name, so this one has to go first.
        file.exec({"DROP TRIGGER refuse"});
    }
}

TEST_F(MatLibDialog, ClosingSendsOneNoticeOnlyAfterAChange)
{
    seed();
    open();
    // Browsing alone changes nothing, so closing this dialog must stay silent.
    QSignalSpy notices(dialog.get(), &MaterialLibDialog::sigDataBaseChanged);
    dialog->close();
    EXPECT_EQ(notices.count(), 0);

    open();
    // open() made a new dialog, and a spy watches only the object it was given, so a second one is
    // needed.
    QSignalSpy changed(dialog.get(), &MaterialLibDialog::sigDataBaseChanged);
    chooseMaterial("Wood", "Oak");
    script.answer(QMessageBox::Ok);
    ui->btnBrdrMaterDelete->click();
    dialog->show();
    dialog->close();
    // For a visible dialog QDialog's close event already calls reject(). This call goes the same
    // way once more, and the notice must still have been sent only once.
    dialog->reject();
    EXPECT_EQ(changed.count(), 1);
}

// Saving the cached categories: every value in its own column of the
// category table, one insert per category. A category stored already keeps
// its row; the materials table, the change stamp and the changed flag are
// left alone.
class MaterialCategorySql : public MatLibDialog
{
};

TEST_F(MaterialCategorySql, EachValueGoesIntoItsOwnColumn)
{
    seed();
    open();
    // Taken before the save and compared whole afterwards, so a category written to the wrong
    // table would show up as an extra row.
    const QStringList materialsBefore =
        rows("SELECT * FROM t_CustomerMaterialList ORDER BY materialID");
    const QByteArray stonePicture = solidPng(qRgb(0, 0, 255));
    // Its id is stored already, but name and picture differ, so an overwrite would be seen in
    // either column.
    MaterialInfo renamedMetal;
    renamedMetal.id = "cat-metal";
    renamedMetal.name = "Steel";
    renamedMetal.picture = solidPng(qRgb(9, 9, 9));
    MaterialInfo stone;
    stone.id = "cat-stone";
    stone.name = "Stone";
    stone.picture = stonePicture;
    stone.metalDuty = 1;
    stone.lastUpdateDate = "2026-03-04T05:06:07Z";
    // Replaces the whole cached list. Wood is not in it, and its stored row must survive all the
    // same: the save adds and does not remove.
    MaterialDataCtrl::getInstance()->setLstMaterial({renamedMetal, stone});

    dialog->saveSql();

    // Metal keeps its name although the cache says Steel. The NULLs belong to the seeded rows,
    // which never got these two values; only Stone brings its own.
    EXPECT_EQ(rows("SELECT materialCategoryID, materialCategoryName, metalDuty, lastUpdateDate "
                   "FROM t_MaterialCategory ORDER BY materialCategoryID"),
              (QStringList{"cat-metal|Metal|NULL|NULL", "cat-stone|Stone|1|2026-03-04T05:06:07Z",
                           "cat-wood|Wood|NULL|NULL"}));
    // The pictures are read as bytes with a query of their own, because rows() turns each cell
    // into text and would not compare them faithfully.
    QSqlDatabase database = file.arrange();
    QSqlQuery pictures(database);
    ASSERT_TRUE(pictures.exec("SELECT materialCategoryID, materialPic FROM t_MaterialCategory"));
    while (pictures.next()) {
        const QString id = pictures.value(0).toString();
        const QByteArray bytes = pictures.value(1).toByteArray();
        if (id == "cat-stone") {
            EXPECT_EQ(bytes, stonePicture) << "the picture's own bytes in the picture column";
        } else if (id == "cat-metal") {
            EXPECT_EQ(bytes, solidPng(qRgb(255, 0, 0))) << "a stored category keeps its row";
        }
    }
    EXPECT_EQ(rows("SELECT * FROM t_CustomerMaterialList ORDER BY materialID"), materialsBefore)
        << "no category lands among the materials";
    // Saving categories is no change of the user's, so neither the stamp nor the changed flag may
    // move.
    EXPECT_EQ(stamp(), kOldStamp);
    EXPECT_FALSE(dialog->isDataChanged());
}

} // namespace matlibtest
