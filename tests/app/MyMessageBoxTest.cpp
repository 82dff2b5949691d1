/*
 * Exercises the message box from its buttons, sizes and icons to the helpers that show it and wait
 * for an answer. Tests of the blocking helpers first queue an answer in a ModalScript, then make
 * the call and look at the result and the recorded boxes. The other tests build a box directly and
 * show it without blocking, because positions, sizes and visibility count only once it is laid
 * out. Child widgets are found by object name, so renaming them in the box breaks the lookups
 * here.
 */
#include "widgets/MyMessageBox.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "widgets/GlobalIconReplacer.h"
#include "widgets/RefusalBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <stdexcept>

namespace {

// Gives null when no child has this object name; the tests use the result unchecked.
QLabel* mainLabel(const MyMessageBox& box)
{
    return box.findChild<QLabel*>("mymessageBoxTextLabel");
}

QLabel* iconLabelOf(const MyMessageBox& box)
{
    return box.findChild<QLabel*>("mymessageBoxIconLabel");
}

QStringList buttonTexts(const MyMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* b : box.buttons())
        texts << b->text();
    return texts;
}

// Shows the box the answerer was handed and clicks the button with `text`.
ModalScript::Step clickButton(const QString& text)
{
    // The text is captured by value because the step runs later, inside the helper call. The cast
    // holds only for steps that answer a MyMessageBox, not another kind of dialog.
    return [text](QDialog& dialog, const ModalSeam::BoxRecord&) {
        auto& box = static_cast<MyMessageBox&>(dialog);
        box.show();
        for (QAbstractButton* b : box.buttons()) {
            if (b->text() == text)
                b->click();
        }
        // The click has already finished the dialog, so its result is what a blocking run would
        // have returned.
        return box.result();
    };
}

int availableHeight()
{
    return QGuiApplication::primaryScreen()->availableGeometry().height();
}

} // namespace

// The numbers are written out to pin the values callers receive: 0x400 is QMessageBox::Ok, and 0
// is what a dialog rejected with Escape returns.
TEST(MyMessageBox, HelperAnswersWithTheClickedStandardButtonOrNo)
{
    ModalScript script;
    script.act(clickButton("Ok"));
    EXPECT_EQ(
        MyMessageBox::warning(nullptr, "Title", "Text", QMessageBox::Ok, QMessageBox::NoButton),
        0x400);
    // Nothing is clicked in this step; the key press takes the path of a user who dismisses the
    // box.
    script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    });
    EXPECT_EQ(MyMessageBox::warning(nullptr, "Title", "Text"), 0);
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].title, "Title");
    EXPECT_EQ(script.boxes[0].text, "Text");
    EXPECT_EQ(script.boxes[0].buttons, QStringList{"Ok"});
    EXPECT_EQ(script.boxes[0].icon, MyMessageBox::Warning);
}

TEST(MyMessageBox, QuestionPutsYesLeftOfNo)
{
    ModalScript script;
    // Both start at -1, so the comparison below also fails if the step never runs and sets them.
    int yesX = -1;
    int noX = -1;
    script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        auto& box = static_cast<MyMessageBox&>(dialog);
        box.show();
        // Mapping both corners to the box gives them one coordinate system, whichever widget is
        // the parent of the buttons. The box must have been shown before, or the layout has not
        // placed them yet.
        yesX = box.button(QMessageBox::Yes)->mapTo(&box, QPoint()).x();
        noX = box.button(QMessageBox::No)->mapTo(&box, QPoint()).x();
        box.button(QMessageBox::Yes)->click();
        return box.result();
    });
    // 0x4000 is QMessageBox::Yes, and 0x10000 further down is QMessageBox::No.
    EXPECT_EQ(MyMessageBox::question(nullptr, "Q", "Sure?"), 0x4000);
    EXPECT_LT(yesX, noX);
    script.act(clickButton("No"));
    EXPECT_EQ(MyMessageBox::question(nullptr, "Q", "Sure?", QMessageBox::Yes, QMessageBox::No),
              0x10000);
    script.act(clickButton("Ok"));
    EXPECT_EQ(
        MyMessageBox::information(nullptr, "I", "One", QMessageBox::Ok, QMessageBox::NoButton),
        0x400);
    EXPECT_EQ(script.boxes.back().buttons, QStringList{"Ok"});
}

// A flag set carries no order, so the box has to supply one: Help, Discard and Save, named in that
// sequence, still appear as Save, Discard, Help.
TEST(MyMessageBox, StandardButtonsFollowTheFixedOrder)
{
    const struct
    {
        QMessageBox::StandardButtons buttons;
        QStringList texts;
    } cases[] = {
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {"Yes", "Cancel", "No"}},
        {QMessageBox::Ok | QMessageBox::Cancel, {"Ok", "Cancel"}},
        {QMessageBox::Help | QMessageBox::Discard | QMessageBox::Save, {"Save", "Discard", "Help"}},
    };
    for (const auto& c : cases) {
        MyMessageBox box;
        box.setStandardButtons(c.buttons);
        EXPECT_EQ(buttonTexts(box), c.texts);
        EXPECT_EQ(box.standardButtons(), c.buttons);
    }
}

// A button added with a text of its own finishes the box with the number of its role, such as 4
// for ActionRole, while a standard button answers with its QMessageBox value.
TEST(MyMessageBox, ButtonsAnswerWithTheirRoleOrStandardValue)
{
    const struct
    {
        QString text;
        MyMessageBox::ButtonRole role;
        int result;
    } cases[] = {
        {"Act", MyMessageBox::ActionRole, 4},
        {"Accept", MyMessageBox::AcceptRole, 1},
        {"Apply", MyMessageBox::ApplyRole, 8},
    };
    for (const auto& c : cases) {
        MyMessageBox box;
        QPushButton* b = box.addButton(c.text, c.role);
        box.show();
        b->click();
        EXPECT_EQ(box.result(), c.result) << c.text.toStdString();
        EXPECT_EQ(box.clickedButton(), b);
    }
    EXPECT_EQ(MyMessageBox::toMyButtonRole(QMessageBox::ResetRole), MyMessageBox::ResetRole);
    EXPECT_EQ(MyMessageBox::toMyButtonRole(QMessageBox::ApplyRole), MyMessageBox::ApplyRole);
    EXPECT_EQ(MyMessageBox::toMyButtonRole(QMessageBox::InvalidRole), MyMessageBox::InvalidRole);
    // 0x1 is no standard button, the lowest being Ok with 0x400, so there is no text to give.
    EXPECT_TRUE(MyMessageBox::getStandardButtonText(QMessageBox::StandardButton(0x1)).isEmpty());
}

// The smallest box is 500 by 288. Its height is a content part of at least 216 plus 72 below it,
// and its width leaves 60 beside a row of up to 440. More content makes the box grow, in height up
// to 70 % of the available screen.
TEST(MyMessageBox, SizingRule)
{
    for (MyMessageBox::Icon icon : {MyMessageBox::Warning, MyMessageBox::NoIcon}) {
        MyMessageBox box(icon, "t", "One line", QMessageBox::Ok);
        box.show();
        EXPECT_EQ(box.size(), QSize(500, 288)) << icon;
    }

    // Growth beyond the floor of 216: exactly the excess.
    MyMessageBox grown(MyMessageBox::NoIcon, "t", QString("line\n").repeated(14).trimmed(),
                       QMessageBox::Ok);
    grown.show();
    QLabel* label = mainLabel(grown);
    // The label is measured at 440, the width left in a box of 500, and counts as at least one
    // line of its font.
    const int textHeight =
        std::max(label->heightForWidth(440), QFontMetrics(label->font()).height());
    // Makes sure the text really exceeds the floor, as otherwise the growth would not be tested. A
    // text 238 high gives 49 + 238 = 287, and with the 72 a box of 359.
    ASSERT_GT(49 + textHeight, 216);
    EXPECT_EQ(grown.height(), std::min(49 + textHeight + 72, availableHeight() * 70 / 100));

    // A text far taller than the screen: capped at 70 % of it.
    MyMessageBox capped(MyMessageBox::Warning, "t", QString("line\n").repeated(400),
                        QMessageBox::Ok);
    capped.show();
    // The multiplication comes first because this is integer division: 1080 * 70 / 100 is 756.
    EXPECT_EQ(capped.height(), availableHeight() * 70 / 100);

    // A wide button row: its width plus 60.
    MyMessageBox wide;
    for (int i = 0; i < 8; ++i)
        wide.addButton(QString("Button number %1").arg(i), MyMessageBox::ActionRole);
    wide.show();
    const int row = wide.findChild<QHBoxLayout*>("buttonRow")->sizeHint().width();
    // A row of 440 or less would fit the minimum width of 500 and leave the rule below untested.
    ASSERT_GT(row, 440);
    EXPECT_EQ(wide.width(), row + 60);
}

TEST(MyMessageBox, IconAndPixmap)
{
    MyMessageBox box(MyMessageBox::Warning, "t", "x", QMessageBox::Ok);
    box.show();
    // The same label serves the built-in icons, through its style sheet, and custom pictures,
    // through its pixmap.
    QLabel* icon = iconLabelOf(box);
    EXPECT_TRUE(icon->isVisible());
    box.setIcon(MyMessageBox::NoIcon);
    EXPECT_FALSE(icon->isVisible());
    box.setIcon(MyMessageBox::Warning);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(icon->styleSheet().contains(":/images/Basic/msgWarning.svg"));

    // Larger than the label and not square, so it has to be scaled down. Of the scaled picture
    // only the width is checked, which leaves its height open.
    QPixmap picture(300, 150);
    picture.fill(Qt::red);
    box.setIconPixmap(picture);
    EXPECT_EQ(icon->size(), QSize(90, 90));
    EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).width(), 90);
    // An empty pixmap takes the custom picture away, and the icon set before it must come back.
    box.setIconPixmap(QPixmap());
    EXPECT_TRUE(icon->styleSheet().contains(":/images/Basic/msgWarning.svg"));
}

TEST(MyMessageBox, TextsArePlainUnlessRichTextIsAsked)
{
    MyMessageBox box(MyMessageBox::Information, "t", "<b>x</b>", QMessageBox::Ok);
    box.show();
    QLabel* label = mainLabel(box);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), "<b>x</b>");
    // Plain text: the tags take room as characters.
    EXPECT_GT(label->sizeHint().width(), QFontMetrics(label->font()).horizontalAdvance("x") * 3);
    box.setTextFormat(Qt::RichText);
    EXPECT_EQ(box.textFormat(), Qt::RichText);

    box.setInformativeText("more");
    // At least the main text, the icon and the informative text; further labels would not matter.
    EXPECT_TRUE(box.findChildren<QLabel*>().size() >= 3);
    box.setInformativeText("");
    // Emptying the informative text has to give back the room it took, down to the minimum size.
    EXPECT_EQ(box.size(), QSize(500, 288));
}

// The box remembers its default, escape and clicked buttons by pointer. Each of these has to be
// dropped when its button goes, whether the whole standard set is replaced or one button is
// removed.
TEST(MyMessageBox, RemovedButtonsAreForgotten)
{
    MyMessageBox box(MyMessageBox::Question, "t", "x",
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    box.show();
    box.button(QMessageBox::No)->click();
    // Without a remembered click, the check for null after the replacement would prove nothing.
    ASSERT_NE(box.clickedButton(), nullptr);

    box.setStandardButtons(QMessageBox::Ok);
    EXPECT_EQ(box.defaultButton(), nullptr);
    EXPECT_EQ(box.escapeButton(), nullptr);
    EXPECT_EQ(box.clickedButton(), nullptr);
    EXPECT_EQ(box.button(QMessageBox::Yes), nullptr);
    EXPECT_EQ(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));

    QPushButton* custom = box.addButton("Custom", MyMessageBox::ActionRole);
    box.setDefaultButton(custom);
    box.removeButton(custom);
    // Deletions put off with deleteLater() normally wait for the event loop. Running them now
    // makes sure the checks below meet a button that is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(box.defaultButton(), nullptr);
    // The button may be deleted by now, so the pointer is good only as a key to look up and must
    // not be dereferenced.
    EXPECT_EQ(box.buttonRole(custom), MyMessageBox::InvalidRole);
    EXPECT_EQ(buttonTexts(box), QStringList{"Ok"});
    box.button(QMessageBox::Ok)->click(); // walks the maps: nothing stale left
    EXPECT_EQ(box.result(), 0x400);
}

TEST(MyMessageBox, CheckBoxSitsAboveTheButtons)
{
    MyMessageBox box(MyMessageBox::Question, "t", "x", QMessageBox::Ok);
    auto* first = new QCheckBox("Remember");
    box.setCheckBox(first);
    box.show();
    EXPECT_EQ(box.checkBox(), first);
    EXPECT_LT(first->mapTo(&box, QPoint()).y(),
              box.button(QMessageBox::Ok)->mapTo(&box, QPoint()).y());
    // A QPointer turns null when its object is destroyed. It shows that taking the check box away
    // deletes it at once, without an event loop, so `first` must not be used after that.
    QPointer<QCheckBox> guard(first);
    box.setCheckBox(nullptr);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(box.checkBox(), nullptr);
}

// An exception must not leave a slot, since Qt does not support throwing through its signal
// delivery. The wrapper catches it and shows its message as a warning under the given title.
TEST(MyMessageBox, SlotShowsARefusalOnce)
{
    ModalScript script;
    QPushButton button("Jog");
    QObject::connect(&button, &QPushButton::clicked, &button, [&button] {
        runShowingRefusal(&button, "Jog",
                          [] { throw std::runtime_error("The machine is not idle."); });
    });
    button.click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "The machine is not idle.");
    EXPECT_EQ(script.boxes[0].icon, MyMessageBox::Warning);
    // A function that does not throw makes the wrapper return true and adds no box to the record.
    EXPECT_TRUE(runShowingRefusal(nullptr, "x", [] {}));
    EXPECT_EQ(script.boxes.size(), 1u);
}

// The icon is swapped only once events are processed, after the box is shown. A box deleted in
// between must not be touched by that pending step.
TEST(MyMessageBox, IconReplacerLeavesADestroyedBoxAlone)
{
    QPixmap picture(40, 40);
    picture.fill(Qt::blue);
    const QString path = QDir::temp().filePath("brenwick-icon-replacer.png");
    ASSERT_TRUE(picture.save(path));
    GlobalIconReplacer replacer;
    replacer.setIconPath(MyMessageBox::Warning, path);
    replacer.install();

    auto* doomed = new MyMessageBox(MyMessageBox::Warning, "t", "x", QMessageBox::Ok);
    doomed->show();
    // Deleted before any event is pumped, while the swap may still be pending.
    delete doomed;
    MyMessageBox kept(MyMessageBox::Warning, "t", "x", QMessageBox::Ok);
    kept.show();
    // A second box that survives proves the replacer has done its work by now, so the step for the
    // deleted box has had its chance to go wrong.
    ASSERT_TRUE(testwait::pumpUntil("the kept box's icon swapped",
                                    [&] { return !kept.iconPixmap().isNull(); }));
    // The custom picture takes the place of the severity icon, so the box reports NoIcon. The 40
    // by 40 picture arrives scaled to 30 by 30.
    EXPECT_EQ(kept.icon(), MyMessageBox::NoIcon);
    EXPECT_EQ(kept.iconPixmap().size(), QSize(30, 30));
    // Ends the swapping before later tests show boxes of their own.
    replacer.uninstall();
    EXPECT_FALSE(replacer.installed());
    QFile::remove(path);
}

TEST(MyMessageBox, FileDialogsAreAnsweredThroughTheSeam)
{
    ModalScript script;
    // Answers are used up in the order they were queued, one for each dialog.
    script.answerFile({"/tmp/part.step"});
    script.answerFile({"/tmp/a.stl", "/tmp/b.stl"});
    EXPECT_EQ(ModalSeam::getOpenFileName(nullptr, "Open", "/tmp", "STEP (*.step)"),
              "/tmp/part.step");
    EXPECT_EQ(ModalSeam::getOpenFileNames(nullptr, "Import", "/tmp", "STL (*.stl)"),
              (QStringList{"/tmp/a.stl", "/tmp/b.stl"}));
    // Nothing scripted: the dialog is cancelled.
    EXPECT_TRUE(ModalSeam::getSaveFileName(nullptr, "Save", "/tmp", "Project (*.bwp)").isEmpty());
    EXPECT_TRUE(ModalSeam::getExistingDirectory(nullptr, "Folder", "/tmp").isEmpty());
    // Cancelled dialogs are recorded too, so two answered and two cancelled ones make four.
    ASSERT_EQ(script.files.size(), 4u);
    EXPECT_EQ(script.files[0].kind, ModalSeam::FileDialogKind::OpenFile);
    EXPECT_EQ(script.files[1].filter, "STL (*.stl)");
    EXPECT_EQ(script.files[2].kind, ModalSeam::FileDialogKind::SaveFile);
    EXPECT_EQ(script.files[3].caption, "Folder");
}

// A text taller than the capped box scrolls to its last line, and the box
// can be grown by its grip; a box that holds its text shows no bar.
TEST(MyMessageBox, ATallTextScrollsToItsEndAndTheBoxGrows)
{
    QString text;
    // Numbered lines make a text far taller than the cap on the height of the box.
    for (int i = 1; i <= 400; ++i)
        text += QString("line %1\n").arg(i);
    MyMessageBox capped(MyMessageBox::Warning, "t", text.trimmed(), QMessageBox::Ok);
    capped.show();
    auto* area = capped.findChild<QScrollArea*>("textScroll");
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    // Without a range to scroll, the position checks below would pass or fail for the wrong
    // reason.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_TRUE(capped.isSizeGripEnabled());
    bar->setValue(bar->maximum());
    // The label's last line lies within the area's view.
    QLabel* label = mainLabel(capped);
    // The last pixel row of the label, seen from the viewport: a value above the viewport height
    // means the end cannot be reached, a negative one that the bar scrolls past the text.
    const QPoint bottom = label->mapTo(area->viewport(), QPoint(0, label->height() - 1));
    EXPECT_LE(bottom.y(), area->viewport()->height());
    EXPECT_GE(bottom.y(), 0);
    // Nothing of the text is hidden under the bar.
    EXPECT_LE(label->mapTo(area->viewport(), QPoint(label->width(), 0)).x(),
              area->viewport()->width());

    MyMessageBox plain(MyMessageBox::Warning, "t", "One line", QMessageBox::Ok);
    plain.show();
    auto* plainArea = plain.findChild<QScrollArea*>("textScroll");
    ASSERT_NE(plainArea, nullptr);
    // The short text is the counterpart: neither the bar nor the grip may appear when everything
    // fits.
    EXPECT_FALSE(plainArea->verticalScrollBar()->isVisible());
    EXPECT_FALSE(plain.isSizeGripEnabled());
}

// Under the program's own style (a 90 px icon, its own label font), a
// notice of a few sentences that the screen has room for is shown whole:
// no line is cut off below the view and no bar is needed to read it.
TEST(MyMessageBox, ATextTheScreenHasRoomForIsShownWhole)
{
    QFile sheet(":/qss/whiteStyle.qss");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // The style sheet belongs to the whole application, so the old one is kept and put back at the
    // end for the tests that follow.
    const QString previous = qApp->styleSheet();
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    const QString sentence = "The second finishing pass is left out: no cutter in the library "
                             "qualifies for it, with cutting data for this material. ";
    // The lengths run from a short notice to a long one, as wrapping at the width of the box
    // decides how many lines each takes.
    for (int sentences : {1, 3, 6, 9}) {
        MyMessageBox box(MyMessageBox::Warning, "t", sentence.repeated(sentences).trimmed(),
                         QMessageBox::Ok);
        box.show();
        auto* area = box.findChild<QScrollArea*>("textScroll");
        ASSERT_NE(area, nullptr);
        QLabel* label = mainLabel(box);
        // Keeps the case within the promise. On a screen with 1080 available, the text stays below
        // 540; with the 49 and 72 of the sizing test that is under 661, short of the cap of 756.
        ASSERT_LT(label->heightForWidth(label->width()), availableHeight() / 2) << sentences;
        const QPoint bottom = label->mapTo(area->viewport(), QPoint(0, label->height()));
        EXPECT_LE(bottom.y(), area->viewport()->height()) << sentences;
        // A maximum of 0 means there is nothing to scroll, which is stricter than finding the bar
        // hidden.
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << sentences;
    }
    qApp->setStyleSheet(previous);
}
