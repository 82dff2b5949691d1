// The rename-before-upload dialog: live validation against the caller's
// check, OK refused while the check fails, the typed text kept whole, the
// initial selection of the base name and the elided present name.
#include "ui/device/storage/UploadRenameDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Contract of the caller's check: an empty string accepts the name, any other text is the error to
// show. The comparison is exact, so only this one name fails.
QString rejectTaken(const QString& name)
{
    return name == QLatin1String("taken.nc") ? QStringLiteral("Name already exists.") : QString();
}

// Opens the dialog with rejectTaken as its check and finds the widgets by object name. `source` is
// the name shown as the present one, `current` the text the edit starts with.
struct Dialog
{
    UploadRenameDialog dialog;
    int checks = 0;
    Dialog(const QString& source, const QString& current)
        : dialog(source, current, [this](const QString& name) {
              ++checks;
              return rejectTaken(name);
          })
    {
        dialog.show();
        // Keyboard focus belongs to the active window. Without this QApplication::focusWidget()
        // could be null and the focus check below would fail.
        QApplication::setActiveWindow(&dialog);
    }
    QLineEdit* edit() { return dialog.findChild<QLineEdit*>("lineEdit_UploadFileName"); }
    QLabel* error() { return dialog.findChild<QLabel*>("lblUploadRenameError"); }
    QPushButton* ok() { return dialog.findChild<QPushButton*>("btnMainUploadRenameConfirm"); }
    bool invalid() { return edit()->property("invalid").toBool(); }
};

} // namespace

TEST(UploadRename, AFailingNameShowsAtOnceAndClearsWhileTyping)
{
    Dialog d("taken.nc", "taken.nc");
    EXPECT_EQ(d.error()->text(), QStringLiteral("Name already exists."));
    EXPECT_TRUE(d.invalid());
    // The base name is selected on opening, so the typed x replaces it and leaves "x.nc", which
    // passes the check.
    QTest::keyClicks(d.edit(), "x");
    EXPECT_TRUE(d.error()->text().isEmpty());
    EXPECT_FALSE(d.invalid());
    // The emptied error label keeps the height of one text line, so the layout does not jump when
    // an error comes or goes.
    EXPECT_EQ(d.error()->height(), d.error()->fontMetrics().lineSpacing());
}

TEST(UploadRename, OkWithAFailingNameKeepsTheDialogAndTheFocus)
{
    Dialog d("job.nc", "taken.nc");
    QTest::mouseClick(d.ok(), Qt::LeftButton);
    EXPECT_TRUE(d.dialog.isVisible());
    // QDialog::Rejected is 0 too, so this result alone would not rule out a cancelled dialog; the
    // visibility check before it does.
    EXPECT_EQ(d.dialog.result(), 0);
    EXPECT_EQ(QApplication::focusWidget(), d.edit());
    EXPECT_EQ(d.error()->text(), QStringLiteral("Name already exists."));

    d.edit()->clear();
    QTest::keyClicks(d.edit(), " new.nc ");
    // Return in the edit confirms just as a click on OK does.
    QTest::keyClick(d.edit(), Qt::Key_Return);
    EXPECT_EQ(d.dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(d.dialog.fileName(), QStringLiteral(" new.nc ")) << "blanks as typed";
}

TEST(UploadRename, TheBaseNameIsSelectedUnlessTheOnlyDotLeads)
{
    const struct
    {
        const char* name;
        // The last dot ends the base name, so "part.v2.nc" keeps its inner dot. When the only dot
        // comes first, or there is none, the whole name is selected.
        const char* selected;
    } cases[] = {{"part.v2.nc", "part.v2"}, {".config", ".config"}, {"plain", "plain"}};
    for (const auto& c : cases) {
        // The selection is made on opening, hence a fresh dialog for each case.
        Dialog d("source.nc", c.name);
        EXPECT_EQ(d.edit()->selectedText(), QString::fromLatin1(c.selected)) << c.name;
    }
}

TEST(UploadRename, AWidePresentNameIsElidedInTheMiddle)
{
    // 213 characters, far wider than the label's limit. The distinct ends show that the cut falls
    // in the middle.
    const QString wide = "begin-" + QString(200, QLatin1Char('x')) + "-end.nc";
    Dialog d(wide, "short.nc");
    auto* shown = d.dialog.findChild<QLabel*>("lblUploadOriginalName");
    EXPECT_TRUE(shown->text().startsWith("begin-"));
    EXPECT_TRUE(shown->text().endsWith("-end.nc"));
    // The ellipsis is the single character U+2026, not three dots.
    EXPECT_TRUE(shown->text().contains(QChar(0x2026)));
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), 448);
    // The tooltip still carries the whole name that the label had to shorten.
    EXPECT_EQ(shown->toolTip(), wide);
    EXPECT_EQ(d.dialog.width(), 520);
}
