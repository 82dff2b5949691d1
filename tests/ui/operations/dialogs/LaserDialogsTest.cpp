// The laser dialogs on a headless workspace with the real facade: an image
// layer imported from a PNG, whose picture processing a fake records. The
// image dialog's adjustments record one image command each (Reset one per
// changed field and one more), undo and redo only show their values, the
// line interval and DPI follow each other; the vector dialog converts on
// finished edits and keeps its mode within "Line" and the two fills. Both
// show and store the whole name.
#include "tests/support/FacadeReset.h"
#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/operations/dialogs/DialogFacade.h"
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "import/image/ImageProgress.h"
#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "scene/Sigs.h"
#include "ui/operations/dialogs/LaserImagePathWgt.h"
#include "ui/operations/dialogs/LaserVectorPathWgt.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "widgets/CusComboBox.h"
#include "widgets/LockerButton.h"
#include "widgets/UnitClickableSlider.h"
#include "widgets/UnitSpinBox.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace panelkit;

// Keeps the record on the mesh as the real processor does, without
// recomputing the picture.
class RecordingImages : public ImageProgress
{
public:
    // Tests read the adjusted values back from `mesh->imageAttr`, so the fake has to store them
    // there. The mesh must not be null.
    void toHandleImage(Mesh* mesh, const Image_Attr& attr) override
    {
        ++handled;
        mesh->imageAttr = attr;
    }
    // Counts the calls over the whole life of the fixture, importing included, so a test expecting
    // zero also proves that the import made none.
    int handled = 0;
};

// Replaces the field's text as a user does, in the user's number format.
void typeWhole(UnitSpinBox* box, int value)
{
    // The text is typed into the line edit inside the composite field, because that is where
    // keyboard input lands.
    auto* edit = box->findChild<QLineEdit*>();
    edit->setFocus();
    // Without the selection the digits would be inserted into the old text instead of replacing
    // it.
    edit->selectAll();
    // Keys arrive one at a time, so a field that reacts to every change can see 3 and 30 on the
    // way to 300. Tests that count commands clear the history after typing for this reason.
    QTest::keyClicks(edit, QString::number(value));
    // Return finishes the edit, which the vector dialog waits for before it converts.
    QTest::keyClick(edit, Qt::Key_Return);
}

// Two decimals are always written, so 0.1 is typed as 0.10 with the locale's own decimal sign. A
// value with more decimals would be rounded before it reaches the field.
void typeNumber(UnitDoubleSpinBox* box, double value)
{
    typeInto(box, QLocale().toString(value, 'f', 2));
}

// The dialog must contain a PathTitleWidget, since the search result is used at once.
QString titleOf(const QWidget* dialog)
{
    return dialog->findChild<PathTitleWidget*>()->getTitle();
}

// The command manager is shared by the whole process, so a count only means something after
// `clearHistory()`. `showImage` clears it last, which keeps the import and the loading out of the
// count.
std::size_t commands()
{
    return CommandManager::instance()->undoStack.size();
}

// Member order matters because destruction runs backwards. The dialogs go first, then the
// operations whose addresses they were given, then the facade state and the workspace, and after
// that the fake whose address the workspace holds.
class LaserDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in `SetUp` skips the test body, so no test runs without a directory to
        // save its picture in.
        ASSERT_TRUE(dir.isValid());
        // Both places get the same fake before anything is imported, so picture work is counted in
        // one `handled` whichever pointer it comes through.
        workspace.images = &images;
        workspace.files.imageProgress = &images;
    }

    // An image layer as the import makes it, from a small grey PNG.
    std::string importImage()
    {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(QColor(120, 120, 120));
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        EXPECT_TRUE(picture.save(path, "PNG"));
        // The facade is the process's shared one, so it is pointed at this fixture's workspace for
        // the import.
        const Interaction::ImportResult imported =
            facadeWorkingWith(dialogFacade(), &workspace).importImageModel(path, 4, false);
        EXPECT_EQ(imported.size(), 1u);
        // The checks above it don't stop the function. A failed import yields an empty id here
        // instead of reading the front of an empty container.
        if (imported.empty() || imported.begin()->second.empty())
            return std::string();
        return imported.begin()->second.front();
    }

    // A laser image operation on `meshes`, shown in the image dialog; the
    // history starts empty.
    void showImage(const std::vector<std::string>& meshes)
    {
        // Whatever a test wants loaded must be set on `image` before this runs, because the fields
        // are filled by `setPathInfo`. Call it once per test: a second call would connect the
        // counters again and count each apply twice.
        image.setType(PathType::LaserImage);
        image.setPathName(QStringLiteral("[T3]Engrave"));
        image.setSelectedMeshesUuid(meshes);
        imageDialog.setPathInfo(&image);
        countApplies(imageDialog);
        showSettled(&imageDialog);
        // Comes last so that `commands()` starts at 0 even when the argument was produced by
        // `importImage()`.
        CommandManager::instance()->clearHistory();
    }

    // As with the image dialog, values set on `vector` beforehand are the ones loaded, and a
    // second call would double the counters. The history is left alone.
    void showVector()
    {
        vector.setType(PathType::LaserVector);
        vector.setPathName(QStringLiteral("[T2]Cut"));
        vectorDialog.setPathInfo(&vector);
        countApplies(vectorDialog);
        showSettled(&vectorDialog);
    }

    // Both dialogs feed the same two counters, so applying once in each gives `applies == 2`.
    void countApplies(BasePathWgt& dialog)
    {
        QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [this](Paths*) {
            ++applies;
            // Zero is the answer that accepts the apply.
            return 0;
        });
        QObject::connect(&dialog, &BasePathWgt::sigBackToPathList, [this](Paths* path) {
            // The signal also carries a path after an accepted apply. A null path marks leaving
            // the dialog, so only that is counted.
            if (!path)
                ++leaves;
        });
    }

    // Finds a named child and reports the name if it is missing. ASSERT can't be used in a
    // function that returns a value, so the null pointer still goes back to the caller after the
    // failure is recorded.
    template <typename T> T* in(const QWidget* dialog, const char* name)
    {
        T* found = child<T>(dialog, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void calculate(const QWidget* dialog) { click(in<QPushButton>(dialog, "btnMainCalculate")); }

    QTemporaryDir dir;
    RecordingImages images;
    HeadlessWorkspace workspace;
    FreshFacadeState facadeState; // ahead of the dialogs handed the facade
    ModalScript script;
    // Declared ahead of the dialogs, which are handed the addresses of both operations and so must
    // be destroyed before them.
    LaserImagePath image;
    LaserVectorPath vector;
    LaserImagePathWgt imageDialog{dialogFacade()};
    LaserVectorPathWgt vectorDialog;
    int applies = 0;
    int leaves = 0;
};

// The two fields are tied by 25.4 mm per inch. An interval of 0.08 gives 25.4 / 0.08 = 317.5,
// expected as 317 with the fraction dropped; 300 DPI gives 0.0847, expected as 0.08 at two
// decimals.
TEST_F(LaserDialogs, ImageIntervalAndDpiFollowEachOther)
{
    showImage({});
    auto* interval = in<UnitDoubleSpinBox>(&imageDialog, "doubleSpinBoxLineSpace");
    auto* dpi = in<UnitSpinBox>(&imageDialog, "spinBoxDPI");
    EXPECT_DOUBLE_EQ(interval->getValue(), 0.1); // from the DPI of 254 it starts with
    EXPECT_EQ(dpi->getValue(), 254);

    struct IntervalCase
    {
        double interval;
        int dpi;
    };
    // The last two cases are the edges: an interval of zero has no quotient, and 25.4 / 30 is
    // below one. Both must show 1 DPI.
    for (const IntervalCase& c : {IntervalCase{0.1, 254}, {0.08, 317}, {0.0, 1}, {30.0, 1}}) {
        typeNumber(interval, c.interval);
        EXPECT_EQ(dpi->getValue(), c.dpi) << c.interval;
        // The 30.0 case is the telling one: converting its 1 DPI back would put 25.4 in the field
        // the user has just typed into.
        EXPECT_DOUBLE_EQ(interval->getValue(), c.interval); // not recomputed back
    }
    struct DpiCase
    {
        int dpi;
        double interval;
    };
    // At 99999 DPI the interval is about 0.00025 and shows as 0.0.
    for (const DpiCase& c :
         {DpiCase{254, 0.1}, {300, 0.08}, {508, 0.05}, {1, 25.4}, {99999, 0.0}}) {
        typeWhole(dpi, c.dpi);
        EXPECT_DOUBLE_EQ(interval->getValue(), c.interval) << c.dpi;
        // Converting back would change what was typed: 300 gives 0.08, which in turn gives 317.
        EXPECT_EQ(dpi->getValue(), c.dpi);
    }
}

// The stored pair disagrees on purpose, as 0.1 mm belongs to 254 DPI. Loading keeps the 300 and
// derives 0.08 from it.
TEST_F(LaserDialogs, ImageStoredDpiWinsOverTheStoredInterval)
{
    image.setLineInterval(0.1f);
    image.setImageDPI(300);
    showImage({});
    EXPECT_EQ(in<UnitSpinBox>(&imageDialog, "spinBoxDPI")->getValue(), 300);
    EXPECT_DOUBLE_EQ(in<UnitDoubleSpinBox>(&imageDialog, "doubleSpinBoxLineSpace")->getValue(),
                     0.08);
    calculate(&imageDialog);
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(image.getImageDPI(), 300);
    // Calculate stores the interval shown, so the 0.1 the operation came with is replaced.
    EXPECT_FLOAT_EQ(image.getLineIntertial(), 0.08f);
}

// The summary is shown just while the strategy section is folded. One-directional scanning has no
// entry of its own: with the flag off, that part of the text is left out.
TEST_F(LaserDialogs, ImageSummaryOfTheFoldedStrategy)
{
    image.setSpeed(2000.0f);
    image.setLaserPower(20.0f);
    image.setForward(false);
    image.setBidirectional(false);
    image.setImageDPI(317); // 0.08 mm
    image.setScanAngle(45);
    showImage({});
    auto* summary = in<QLabel>(&imageDialog, "label_tip_strategy");
    // `isHidden()` reports the widget's own hidden flag, so the result doesn't depend on whether
    // its parents are on screen.
    EXPECT_TRUE(summary->isHidden());
    click(in<LockerButton>(&imageDialog, "pushButton_fold_processing_strategy"));
    EXPECT_TRUE(in<QWidget>(&imageDialog, "widget_processing_strategy")->isHidden());
    EXPECT_FALSE(summary->isHidden());
    EXPECT_EQ(summary->text(),
              "Speed:2000 | Power:20 | Reverse | Line Interval:0.08 | Scan Angle:45");

    // Loaded while folded, the summary is built afresh.
    LaserImagePath fast;
    fast.setType(PathType::LaserImage);
    // With six significant digits 99999.99 rounds up to 100000. The rest of the expected text
    // comes from a new operation's own values, such as 0.1 for its 254 DPI.
    fast.setSpeed(99999.99f);
    imageDialog.setPathInfo(&fast);
    EXPECT_EQ(summary->text(), "Speed:100000 | Power:20 | Forward | Bi-directional Scan | Line "
                               "Interval:0.1 | Scan Angle:0");
    click(in<LockerButton>(&imageDialog, "pushButton_fold_processing_strategy"));
    EXPECT_TRUE(summary->isHidden());
}

// The slider holds the gamma times one hundred, so 2.5 in the field is 250 on the slider. As each
// control updates the other, one change could easily echo back and be recorded twice.
TEST_F(LaserDialogs, ImageGammaFieldAndSliderEachApplyOnce)
{
    showImage({importImage()});
    auto* gamma = in<UnitDoubleSpinBox>(&imageDialog, "doubleSpinBoxGamma");
    auto* slider = in<UnitClickableSlider>(&imageDialog, "horizontalSliderGamma");
    click(in<LockerButton>(&imageDialog, "pushButton_fold_adjust_image"));
    ASSERT_FALSE(slider->isHidden());

    // Each keystroke that changes the value applies. 1.15 * 100 is just
    // below 115 in binary: the slider still shows what the field does.
    for (const double value : {2.5, 1.15}) {
        typeNumber(gamma, value);
        EXPECT_EQ(slider->value(), std::lround(value * 100)) << value;
    }
    // Starts the slider step from a known 2.5, then drops the commands that the typing recorded.
    typeNumber(gamma, 2.5);
    CommandManager::instance()->clearHistory();

    // A press where the slider means 1234, released there: one command.
    slider->setFixedWidth(3200);
    QCoreApplication::processEvents();
    // An x of -1 means no pixel found yet. The scan stops at the first match, and the ASSERT after
    // it keeps a press from landing outside the slider.
    QPoint at(-1, slider->height() / 2);
    for (int x = 0; x < slider->width() && at.x() < 0; ++x)
        if (slider->valueFromPosition(QPoint(x, at.y())) == 1234)
            at.setX(x);
    ASSERT_GE(at.x(), 0);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_DOUBLE_EQ(gamma->getValue(), 12.34);
    EXPECT_EQ(commands(), 1u);
    EXPECT_TRUE(script.boxes.empty());
    Mesh* picture = workspace.mainScene->getMeshById(image.getSelectedMeshesUuid().front());
    // The mesh holds the value too, so the command reached the image processor and not just the
    // widgets.
    EXPECT_DOUBLE_EQ(picture->imageAttr->gamma, 12.34);
}

// Brightness is never touched here, so Reset has two changed fields and the total is 2 + 1 = 3
// commands.
TEST_F(LaserDialogs, ImageResetAppliesEachChangedFieldThenOnceMore)
{
    showImage({importImage()});
    click(in<LockerButton>(&imageDialog, "pushButton_fold_adjust_image"));
    typeWhole(in<UnitSpinBox>(&imageDialog, "spinBoxContrastratio"), 10);
    typeNumber(in<UnitDoubleSpinBox>(&imageDialog, "doubleSpinBoxGamma"), 2.0);
    // Typing 10 and 2.0 records commands of its own, which would otherwise be counted with those
    // of Reset.
    CommandManager::instance()->clearHistory();

    click(in<QPushButton>(&imageDialog, "pushButton_cancel_adjust_image"));
    EXPECT_EQ(commands(), 3u); // contrast, gamma, then the final apply
    EXPECT_EQ(in<QSlider>(&imageDialog, "horizontalSliderContrastratio")->value(), 0);
    // 100 on the slider is the neutral gamma of 1.0.
    EXPECT_EQ(in<UnitClickableSlider>(&imageDialog, "horizontalSliderGamma")->value(), 100);
    const Mesh* picture = workspace.mainScene->getMeshById(image.getSelectedMeshesUuid().front());
    EXPECT_EQ(picture->imageAttr->contrastRatio, 0.0);
    EXPECT_EQ(picture->imageAttr->gamma, 1.0);
    EXPECT_EQ(applies, 0); // adjusting never calculates
}

// Undo and redo only show the record: before, the changed field applied it
// again as a new command and the redo list was lost.
TEST_F(LaserDialogs, ImageUndoAndRedoShowTheValuesAndPushNothing)
{
    showImage({importImage()});
    auto* brightness = in<UnitSpinBox>(&imageDialog, "spinBoxBrightness");
    auto* slider = in<QSlider>(&imageDialog, "horizontalSliderBrightness");
    click(in<LockerButton>(&imageDialog, "pushButton_fold_adjust_image"));
    slider->setFocus();
    // A slider's page step is 10 by default, so the two presses give brightness 10 and 20 and
    // record one command each.
    QTest::keyClick(slider, Qt::Key_PageUp, Qt::NoModifier);
    QTest::keyClick(slider, Qt::Key_PageUp, Qt::NoModifier);
    ASSERT_EQ(commands(), 2u);
    CommandManager& history = *CommandManager::instance();
    Interaction& facade = dialogFacade();

    // One undo leaves one command on each stack and shows 10. If showing that value were recorded
    // as an edit, the undo stack would grow again and the redo below would have nothing to repeat.
    facade.undo();
    EXPECT_EQ(brightness->getValue(), 10);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(history.undoStack.size(), 1u);
    ASSERT_EQ(history.redoStack.size(), 1u);

    facade.redo();
    EXPECT_EQ(brightness->getValue(), 20);
    EXPECT_EQ(slider->value(), 20);
    EXPECT_EQ(history.undoStack.size(), 2u);
    EXPECT_EQ(history.redoStack.size(), 0u);
    const Mesh* picture = workspace.mainScene->getMeshById(image.getSelectedMeshesUuid().front());
    EXPECT_EQ(picture->imageAttr->brightness, 20.0);
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(LaserDialogs, ImageWithoutOnlyImagesWarnsAndRecordsNothing)
{
    auto* drawing = new Mesh("drawing", nullptr, MeshType::Vector2D);
    workspace.mainScene->addToCoordinate(drawing);
    // One mesh that is not an image is enough to refuse the adjustment, even though a real image
    // is selected beside it.
    showImage({importImage(), drawing->uuid});
    click(in<LockerButton>(&imageDialog, "pushButton_fold_adjust_image"));

    auto* brightness = in<QSlider>(&imageDialog, "horizontalSliderBrightness");
    brightness->setFocus();
    QTest::keyClick(brightness, Qt::Key_PageUp, Qt::NoModifier);
    // ASSERT, because the next lines index the recorded boxes.
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "error");
    EXPECT_EQ(script.boxes[0].text, "no image selected");
    EXPECT_EQ(in<UnitSpinBox>(&imageDialog, "spinBoxBrightness")->getValue(), 10); // kept

    auto* slider = in<UnitClickableSlider>(&imageDialog, "horizontalSliderGamma");
    // The gamma slider warns through a path of its own, hence the different text.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, 5));
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].text, "No image has been selected!");
    EXPECT_EQ(commands(), 0u);
    EXPECT_EQ(images.handled, 0);
}

TEST_F(LaserDialogs, ImageEscapeBelongsToCloseWhileAdjustImageIsOpen)
{
    showImage({importImage()});
    click(in<LockerButton>(&imageDialog, "pushButton_fold_adjust_image"));
    // The Reset button has to be showing, since it is the other button that might claim Escape.
    ASSERT_FALSE(in<QWidget>(&imageDialog, "pushButton_cancel_adjust_image")->isHidden());
    auto* slider = in<QSlider>(&imageDialog, "horizontalSliderBrightness");
    slider->setFocus();
    // Moves brightness to 10, so a Reset set off by Escape would show up as a 0 and as further
    // commands.
    QTest::keyClick(slider, Qt::Key_PageUp, Qt::NoModifier);
    ASSERT_EQ(commands(), 1u);

    // Taken by Close's shortcut alone, which clicks it a moment later; two
    // buttons with the key would leave it to neither.
    QApplication::setActiveWindow(&imageDialog);
    QTest::keyClick(slider, Qt::Key_Escape);
    ASSERT_TRUE(testwait::pumpUntil("the leave", [&] { return leaves > 0; }));
    // Gives a second, late leave the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(imageDialog.isVisible());
    EXPECT_EQ(in<UnitSpinBox>(&imageDialog, "spinBoxBrightness")->getValue(), 10); // no Reset
    EXPECT_EQ(commands(), 1u);

    // Shown again, Adjust Image starts folded; Strategy stays as it was.
    showSettled(&imageDialog);
    EXPECT_TRUE(in<QWidget>(&imageDialog, "widget_adjust_image")->isHidden());
    EXPECT_FALSE(in<QWidget>(&imageDialog, "widget_processing_strategy")->isHidden());
}

TEST_F(LaserDialogs, ImageNoticesStopWithTheDialog)
{
    // The fixture's own `imageDialog` may already be connected, so the slots are compared with
    // this starting count and not with zero.
    const std::size_t before = Sigs::get()->sigImageAttr.num_slots();
    auto dialog = std::make_unique<LaserImagePathWgt>(dialogFacade());
    EXPECT_EQ(Sigs::get()->sigImageAttr.num_slots(), before + 1);
    Image_Attr attr;
    // The brightness field holds whole numbers and is expected to drop the fraction, giving 12 and
    // not 13. Gamma 1.5 becomes 150 on its slider.
    attr.brightness = 12.7;
    attr.gamma = 1.5;
    Sigs::get()->sigImageAttr(attr);
    EXPECT_EQ(child<UnitSpinBox>(dialog.get(), "spinBoxBrightness")->getValue(), 12);
    EXPECT_EQ(child<QSlider>(dialog.get(), "horizontalSliderGamma")->value(), 150);
    dialog.reset();
    EXPECT_EQ(Sigs::get()->sigImageAttr.num_slots(), before);
    Sigs::get()->sigImageAttr(attr); // reaches no deleted dialog
}

// No operation is loaded in this test. Moving a slider then changes nothing else and gives no
// warning, unlike a loaded operation whose selection isn't all images.
TEST_F(LaserDialogs, ImageWithoutAnOperationOnlyResetsItsFields)
{
    showSettled(&imageDialog);
    click(in<LockerButton>(&imageDialog, "pushButton_fold_adjust_image"));
    auto* contrast = in<QSlider>(&imageDialog, "horizontalSliderContrastratio");
    contrast->setFocus();
    QTest::keyClick(contrast, Qt::Key_PageUp, Qt::NoModifier);
    EXPECT_EQ(in<UnitSpinBox>(&imageDialog, "spinBoxContrastratio")->getValue(), 0); // not copied
    // Puts a value in the field directly, as the slider doesn't pass its own on, so that Reset has
    // something to clear.
    typeWhole(in<UnitSpinBox>(&imageDialog, "spinBoxContrastratio"), 40);
    click(in<QPushButton>(&imageDialog, "pushButton_cancel_adjust_image"));
    EXPECT_EQ(in<UnitSpinBox>(&imageDialog, "spinBoxContrastratio")->getValue(), 0);
    EXPECT_FALSE(in<QPushButton>(&imageDialog, "btnMainCalculate")->isEnabled());
    EXPECT_EQ(commands(), 0u);
    EXPECT_TRUE(script.boxes.empty());
}

// Answers a few texts of the two dialogs in another language.
class FewTexts : public QTranslator
{
public:
    // An empty translator would be installed without a language change.
    bool isEmpty() const override { return false; }
    // Answers for the two dialogs' contexts alone, so the same words in other widgets stay as they
    // are. A null string tells Qt that there is no translation, and the source text is used.
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override
    {
        const QString text = QString::fromLatin1(source);
        if (qstrcmp(context, "LaserImagePathWgt") != 0 &&
            qstrcmp(context, "LaserVectorPathWgt") != 0)
            return QString();
        if (text == "Speed")
            return QStringLiteral("Vitesse");
        if (text == "Calculate")
            return QStringLiteral("Calculer");
        if (text == "Fill")
            return QStringLiteral("Remplir");
        return QString();
    }
};

TEST_F(LaserDialogs, BothSetTheirTextsAgainOnALanguageChange)
{
    image.setSpeed(2000.0f);
    showImage({});
    vector.setLaserMode(OutMode(1));
    showVector();
    // The summary is built from translated parts, so it is folded into view to check that it is
    // rebuilt too.
    click(in<LockerButton>(&imageDialog, "pushButton_fold_processing_strategy"));

    FewTexts texts;
    QCoreApplication::installTranslator(&texts);
    // Lets the language change reach the widgets before their texts are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        in<QLabel>(&imageDialog, "label_tip_strategy")->text().startsWith("Vitesse:2000 | "));
    EXPECT_EQ(in<QPushButton>(&imageDialog, "btnMainCalculate")->text(), "Calculer");
    EXPECT_EQ(in<QPushButton>(&vectorDialog, "btnMainCalculate")->text(), "Calculer");
    auto* mode = in<CusComboBox>(&vectorDialog, "comboBoxMode");
    // The mode's item texts change, but the chosen index must survive that.
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(mode->currentText(), "Remplir");
    // Removing the translator is a language change as well, so the source texts must come back.
    QCoreApplication::removeTranslator(&texts);
    QCoreApplication::processEvents();
    EXPECT_EQ(mode->currentText(), "Fill");
}

// The bracketed prefix stays in the title here, whereas the drill dialogs show "[T1]Holes" as
// "Holes".
TEST_F(LaserDialogs, WholeNameShownAndStored)
{
    showImage({});
    showVector();
    EXPECT_EQ(titleOf(&imageDialog), "[T3]Engrave");
    EXPECT_EQ(titleOf(&vectorDialog), "[T2]Cut");
    calculate(&imageDialog);
    calculate(&vectorDialog);
    EXPECT_EQ(applies, 2);
    EXPECT_EQ(image.getPathName(), "[T3]Engrave");
    EXPECT_EQ(vector.getPathName(), "[T2]Cut");
    EXPECT_EQ(image.getType(), PathType::LaserImage);
    EXPECT_EQ(vector.getType(), PathType::LaserVector);
    EXPECT_TRUE(image.getTools().isEmpty());
}

// A press the user drags off Calculate is cancelled: nothing is written.
TEST_F(LaserDialogs, APressDraggedOffCalculateAppliesNothing)
{
    showImage({});
    showVector();
    // Both dialogs get an unsaved edit, so a wrongly accepted press would have something to write.
    typeNumber(in<UnitDoubleSpinBox>(&imageDialog, "doubleSpinBoxSpeed"), 3000.0);
    typeWhole(in<UnitSpinBox>(&vectorDialog, "spinBoxPassesNum"), 5);
    for (QWidget* dialog :
         {static_cast<QWidget*>(&imageDialog), static_cast<QWidget*>(&vectorDialog)}) {
        auto* button = in<QPushButton>(dialog, "btnMainCalculate");
        QTest::mousePress(button, Qt::LeftButton);
        // A y of -20 lies above the button's top edge, so the release falls outside it and no
        // click results.
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier,
                            QPoint(button->width() / 2, -20));
    }
    EXPECT_EQ(applies, 0);
    // The test never sets these two values on the operations, so they must still equal those of a
    // newly made one.
    EXPECT_EQ(image.getSpeed(), LaserImagePath().getSpeed());
    EXPECT_EQ(vector.getPassesNum(), LaserVectorPath().getPassesNum());
}

TEST_F(LaserDialogs, ScanAngleTakesNoNegativeValue)
{
    showImage({});
    showVector();
    for (QWidget* dialog :
         {static_cast<QWidget*>(&imageDialog), static_cast<QWidget*>(&vectorDialog)}) {
        auto* angle = in<UnitSpinBox>(dialog, "spinBoxScanAngle");
        typeWhole(angle, -30);
        // What the rejected minus sign leaves behind isn't pinned down; the value just has to stay
        // in range. The limits themselves are read from the inner spin box, 0 to 180.
        EXPECT_GE(angle->getValue(), 0);
        EXPECT_EQ(angle->findChild<QSpinBox*>()->minimum(), 0);
        EXPECT_EQ(angle->findChild<QSpinBox*>()->maximum(), 180);
    }
}

// Unlike the image dialog, this one loads a disagreeing pair unchanged: 0.1 mm would be 254 lines
// per inch, not 300.
TEST_F(LaserDialogs, VectorConvertsWhenAnEditIsFinished)
{
    vector.setLineInterval(0.1f);
    vector.setLinesPerInch(300);
    showVector();
    auto* interval = in<UnitDoubleSpinBox>(&vectorDialog, "doubleSpinBoxLineInterval");
    auto* lpi = in<UnitSpinBox>(&vectorDialog, "spinBoxLinesPerInch");
    // Both as stored until the user finishes one of them.
    EXPECT_DOUBLE_EQ(interval->getValue(), 0.1);
    EXPECT_EQ(lpi->getValue(), 300);
    // Retyping the stored 300 is still a finished edit, so the interval now follows: 25.4 / 300 is
    // 0.0847, shown as 0.08.
    typeWhole(lpi, 300);
    EXPECT_DOUBLE_EQ(interval->getValue(), 0.08);

    typeWhole(lpi, 254);
    EXPECT_DOUBLE_EQ(interval->getValue(), 0.1);
    typeWhole(lpi, 9999);
    EXPECT_DOUBLE_EQ(interval->getValue(), 0.01); // 0.00254 raised to the minimum
    typeNumber(interval, 0.01);
    // The other direction at the smallest interval: 25.4 / 0.01 = 2540.
    EXPECT_EQ(lpi->getValue(), 2540);
    typeNumber(interval, 99.99);
    EXPECT_EQ(lpi->getValue(), 1); // 0.254 raised to the minimum
}

// Walks through the three modes in turn. "Fill" shows the group with the angle enabled, "Offset
// Fill" shows it with the angle disabled, and "Line" hides the whole group.
TEST_F(LaserDialogs, VectorFillGroupFollowsTheModeAndHiddenFieldsAreStored)
{
    vector.setLaserMode(OutMode(1));
    showVector();
    auto* mode = in<CusComboBox>(&vectorDialog, "comboBoxMode");
    auto* group = in<QWidget>(&vectorDialog, "groupBoxFill");
    auto* angle = in<UnitSpinBox>(&vectorDialog, "spinBoxScanAngle");
    auto* angleLabel = in<QLabel>(&vectorDialog, "labelScanAngle");
    EXPECT_EQ(mode->currentText(), "Fill");
    EXPECT_FALSE(group->isHidden());
    EXPECT_TRUE(angle->isEnabled());
    // Typed while the field is enabled. It is disabled and then hidden before Calculate, which
    // must store the 30 all the same.
    typeWhole(angle, 30);

    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_Down);
    EXPECT_EQ(mode->currentText(), "Offset Fill");
    EXPECT_FALSE(group->isHidden());
    EXPECT_FALSE(angle->isEnabled());
    EXPECT_FALSE(angleLabel->isEnabled());

    QTest::keyClick(mode, Qt::Key_Home);
    EXPECT_EQ(mode->currentText(), "Line");
    EXPECT_TRUE(group->isHidden());
    calculate(&vectorDialog);
    EXPECT_EQ(static_cast<int>(vector.getLaserMode()), 0);
    EXPECT_EQ(vector.getScanAngle(), 30);
}

TEST_F(LaserDialogs, VectorIndentGoesDownToMinus99_99)
{
    showVector();
    auto* indent = in<UnitDoubleSpinBox>(&vectorDialog, "doubleSpinBoxIndentDistance");
    typeNumber(indent, -99.99);
    EXPECT_DOUBLE_EQ(indent->getValue(), -99.99);
    calculate(&vectorDialog);
    // The operation keeps the distance as a float, so it is compared at float precision.
    EXPECT_FLOAT_EQ(vector.getIndentDistance(), -99.99f);
}

// A mode outside the three items left no current item and Calculate wrote
// -1: it loads as "Line", says what was stored, and stores 0.
TEST_F(LaserDialogs, VectorStoredModeSevenLoadsLine)
{
    // Static because a Qt message handler is a plain function pointer: the lambda can't capture a
    // local, but it can use a static one. It outlives the test, so it is emptied first in case the
    // test runs again in the same process.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    // The handler is swapped just around the load, where the message is expected, and put back
    // before any check can end the test early.
    vector.setLaserMode(OutMode(7));
    showVector();
    qInstallMessageHandler(previous);
    auto* mode = in<CusComboBox>(&vectorDialog, "comboBoxMode");
    EXPECT_EQ(mode->currentIndex(), 0);
    EXPECT_EQ(mode->currentText(), "Line");
    EXPECT_TRUE(in<QWidget>(&vectorDialog, "groupBoxFill")->isHidden());
    // Exactly one logged line may name the stored mode. On failure the whole log is printed.
    ASSERT_EQ(logged.filter(QStringLiteral("laser mode 7")).size(), 1)
        << logged.join('\n').toStdString();
    calculate(&vectorDialog);
    EXPECT_EQ(static_cast<int>(vector.getLaserMode()), 0);
}

} // namespace
