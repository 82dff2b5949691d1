// The parameter rows: the description record, the values each kind shows
// from the machine's configuration, the edits it reports (and those it does
// not), the string row's input dialog through the modal seam, and the
// numeric row's C-locale text.

#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/support/ModalScript.h"
#include "ui/device/connection/ParameterDescription.h"
#include "ui/device/connection/SettingBoolItem.h"
#include "ui/device/connection/SettingNumericItem.h"
#include "ui/device/connection/SettingOptionsItem.h"
#include "ui/device/connection/SettingStringItem.h"
#include "ui/device/connection/SettingTitleItem.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace parameter_description;

namespace {

// Drives the parameter rows without a machine: a test feeds configuration text to the
// CNCStateManager singleton, builds a row from a ParameterConfig, calls updateui() to load the
// value and watches valueChanged for edits. The two description tests need no fixture, as they
// check only the JSON reader and the filter for command values. The string row opens a modal
// dialog from its button's click, so its tests set up a ModalScript first; the script's steps act
// on the dialog and its boxes record what appeared. The configuration is process-wide, so the
// fixture clears it around each test.
ParameterConfig row(ParameterConfig::Kind kind, const QString& key, const QVariant& fallback = {})
{
    ParameterConfig config;
    config.type = kind;
    config.title = QStringLiteral("Spindle speed");
    config.key = key;
    config.defaultValue = fallback;
    return config;
}

// Rows read CNCStateManager's configuration; each test starts from none.
class ParameterRows : public ::testing::Test
{
protected:
    // Cleared here as well as in TearDown, because a test outside this fixture may have left
    // values in the singleton.
    void SetUp() override { CNCStateManager::getInstance().parseContent(QString()); }
    void TearDown() override { CNCStateManager::getInstance().parseContent(QString()); }
    // The tests rely on a call replacing the earlier text: after machineHas("") the row for
    // motion.feed finds no value.
    static void machineHas(const char* text) { CNCStateManager::getInstance().parseContent(text); }
};

// Accepts the input dialog with `text` typed into its line edit, as a user
// would within its length limit.
ModalScript::Step typeAndAccept(const QString& text, int* maxLength = nullptr)
{
    // The returned step runs later, while the dialog is open. It copies the text but keeps only
    // the pointer, so the int behind maxLength must live until the click has returned.
    return [text, maxLength](QDialog& dialog, const ModalSeam::BoxRecord&) {
        auto* edit = dialog.findChild<QLineEdit*>();
        // 0 is QDialog::Rejected, so a dialog without a line edit counts as cancelled and the
        // caller's expectations fail instead of the test crashing on a null pointer.
        if (!edit)
            return 0;
        if (maxLength)
            *maxLength = edit->maxLength();
        edit->setText(text); // the line edit cuts it to its limit
        return static_cast<int>(QDialog::Accepted);
    };
}

} // namespace

TEST(ParameterDescriptionFormat, KindsAndFields)
{
    const QList<ParameterConfig> rows = readParameters(R"([
        {"type":"title","title":"Network","section":"Basic"},
        {"type":"numeric","title":"Feed","key":"motion.feed","default":1.5,"section":"Basic"},
        {"type":"bool","key":"b","section":"Basic"},
        {"type":"string","key":"s","desc":"Name","section":"Basic"},
        {"type":"options","key":"o","options":["a",2,"c"],"section":"Advanced"},
        {"type":"Options","key":"x","options":["a"]},
        {"key":"y"},
        {"type":"bool","options":["ignored"]}
    ])");
    ASSERT_EQ(rows.size(), 8);
    // Title is 0, numeric 1, bool 2, string 3 and options 4; 5 stands for a type the reader does
    // not recognise. Row 5 gets it because "Options" has a capital, row 6 because it has no type.
    // Such rows are kept, so the indexes still match the JSON.
    const std::vector<int> kinds = {0, 1, 2, 3, 4, 5, 5, 2};
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].type, kinds[i]) << i;
    // The default is a JSON number but is compared as text, as is the number 2 among the options
    // below.
    EXPECT_EQ(rows[1].defaultValue.toString(), "1.5");
    EXPECT_EQ(rows[3].desc, "Name");
    EXPECT_EQ(rows[4].options, QStringList({"a", "2", "c"}));
    EXPECT_TRUE(rows[5].options.isEmpty()); // only an options row reads them
    EXPECT_TRUE(rows[7].options.isEmpty());
    // A missing default is an invalid QVariant, which is distinct from a default that is an empty
    // string.
    EXPECT_FALSE(rows[6].defaultValue.isValid());
    // The description must be an array at the top level. A lone object gives no rows, just like
    // text that does not parse.
    EXPECT_TRUE(readParameters(R"({"type":"title"})").isEmpty());
    EXPECT_TRUE(readParameters("not json").isEmpty());
}

TEST(ParameterDescriptionFormat, CommandValueSafety)
{
    struct Case
    {
        QString value;
        bool safe;
    };
    // One control character anywhere rejects the value. U+2028, the Unicode line separator, lies
    // outside the control range and is refused too, while spaces, accented letters and an empty
    // value pass. The NUL case is joined from pieces because a plain literal would end at the NUL.
    const std::vector<Case> cases = {
        {"Shop 2", true},
        {"1.50", true},
        {QString::fromUtf8("Café"), true},
        {"a\nconfig-restore", false},
        {"a\rb", false},
        {QString("a") + QChar(0) + "b", false},
        {"tab\there", false},
        {QString("x") + QChar(0x2028), false},
        {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSafeCommandValue(c.value), c.safe) << c.value.toStdString();
}

TEST_F(ParameterRows, TitleAndDescriptionLabels)
{
    ParameterConfig plain = row(ParameterConfig::Bool, "b");
    SettingBoolItem bare(plain);
    EXPECT_EQ(bare.findChild<QLabel*>("label_title_")->text(), "Spindle speed");
    // Without a description the label is not created at all, rather than created and hidden.
    EXPECT_EQ(bare.findChild<QLabel*>("label_gray_"), nullptr);

    plain.desc = QStringLiteral("Turns per minute");
    SettingBoolItem described(plain);
    EXPECT_EQ(described.findChild<QLabel*>("label_gray_")->text(), "Turns per minute");

    SettingTitleItem title(row(ParameterConfig::Title, QString()));
    EXPECT_EQ(title.getValue(), QString());
    EXPECT_EQ(title.findChildren<QLabel*>().size(), 1);
    // A QWidget subclass needs this attribute for a style sheet background to be painted.
    EXPECT_TRUE(title.testAttribute(Qt::WA_StyledBackground));
}

TEST_F(ParameterRows, BoolValues)
{
    struct Case
    {
        const char* value;
        bool checked;
    };
    // Case is ignored and "1" counts as true; other words, even "yes", are false. The row's
    // default is "true", so the last case also shows that an empty configured value does not fall
    // back to the default.
    const std::vector<Case> cases = {{"TRUE", true}, {"True", true}, {"1", true},
                                     {"yes", false}, {"0", false},   {"", false}};
    for (const Case& c : cases) {
        machineHas((std::string("b = ") + c.value + "\n").c_str());
        SettingBoolItem item(row(ParameterConfig::Bool, "b", "true"));
        // Starting from the opposite state forces updateui() to change the box, otherwise a reload
        // that did nothing could pass. It happens before the spy exists, so this change is not
        // counted.
        item.checkBox()->setChecked(!c.checked);
        QSignalSpy changes(&item, &AbstractSettingItem::valueChanged);
        item.updateui();
        SCOPED_TRACE(c.value);
        EXPECT_EQ(item.checkBox()->isChecked(), c.checked);
        EXPECT_EQ(item.getValue(), c.checked ? "true" : "false");
        EXPECT_EQ(changes.count(), 0); // reloading never reports
    }
    SettingBoolItem item(row(ParameterConfig::Bool, "b"));
    QSignalSpy changes(&item, &AbstractSettingItem::valueChanged);
    // A click, unlike a reload, reports once, with the key first and the new value as text second.
    item.checkBox()->click();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), "b");
    EXPECT_EQ(changes.at(0).at(1).toString(), item.getValue());
}

TEST_F(ParameterRows, NumericRowSpeaksCLocaleAndReloadsQuietly)
{
    // German writes a decimal comma, so a row that followed the default locale would show up here
    // by misreading "2.25" or reporting "1,50". The locale is set before the row is built so that
    // its widgets start with it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    machineHas("motion.feed = 2.25\n");
    SettingNumericItem item(row(ParameterConfig::Numeric, "motion.feed"));
    QSignalSpy changes(&item, &AbstractSettingItem::valueChanged);
    item.updateui();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(item.spinBox()->getValue(), 2.25);

    item.spinBox()->setValue(1.5);
    ASSERT_EQ(changes.count(), 1);
    // The text has two decimals, so 1.5 is reported as "1.50".
    EXPECT_EQ(changes.at(0).at(1).toString(), "1.50");
    EXPECT_EQ(item.getValue(), "1.50");

    // No value and no default: the field empties without a log line.
    machineHas("");
    link_test::LogCapture log;
    SettingNumericItem empty(row(ParameterConfig::Numeric, "motion.feed"));
    empty.updateui();
    // The second reload starts from a field that is already empty, which must stay just as quiet.
    empty.updateui();
    EXPECT_TRUE(log.lines().empty());
    // The default locale belongs to the whole process and would otherwise carry over into later
    // tests.
    QLocale::setDefault(QLocale::c());
}

TEST_F(ParameterRows, OptionsKeepTheChoiceForAnUnknownValue)
{
    ParameterConfig config = row(ParameterConfig::Options, "o");
    config.options = QStringList({"low", "mid", "high"});
    machineHas("o = mid\n");
    SettingOptionsItem item(config);
    QSignalSpy changes(&item, &AbstractSettingItem::valueChanged);
    item.updateui();
    EXPECT_EQ(item.getValue(), "mid");
    // "turbo" is not among the options, so the reload leaves "mid" selected instead of clearing
    // the box or jumping to the first entry.
    machineHas("o = turbo\n");
    item.updateui();
    EXPECT_EQ(item.getValue(), "mid");
    EXPECT_EQ(changes.count(), 0);
    // Index 2 is "high". Setting it from code reports as a user's choice would, so the silence of
    // the reloads above comes from updateui() and not from the combo box.
    item.comboBox()->setCurrentIndex(2);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(1).toString(), "high");
}

TEST_F(ParameterRows, StringRowShowsTheValueOrAPrompt)
{
    SettingStringItem item(row(ParameterConfig::String, "wifi.ssid"));
    EXPECT_EQ(item.button()->text(), "Spindle"); // the title's first word
    // The title's word stands only until the first reload. With no value configured, the reload
    // then puts the prompt in its place.
    item.updateui();
    EXPECT_EQ(item.button()->text(), "Click to input...");
    machineHas("wifi.ssid = Workshop\n");
    QSignalSpy changes(&item, &AbstractSettingItem::valueChanged);
    item.updateui();
    EXPECT_EQ(item.button()->text(), "Workshop");
    EXPECT_EQ(item.getValue(), "Workshop");
    EXPECT_EQ(changes.count(), 0);

    ParameterConfig wide = row(ParameterConfig::String, "k");
    wide.title = QStringLiteral("Identifier of it");
    SettingStringItem longWord(wide);
    // The button's minimum width depends on the title: "Identifier of it" must get at least 160,
    // while "Id" gets exactly 112.
    EXPECT_GE(longWord.button()->minimumWidth(), 160);
    wide.title = QStringLiteral("Id");
    SettingStringItem shortWord(wide);
    EXPECT_EQ(shortWord.button()->minimumWidth(), 112);
}

TEST_F(ParameterRows, StringRowInputDialog)
{
    machineHas("wifi.machine_name = Shop\nwifi.ssid = Net\n");
    struct Case
    {
        const char* key;
        QString typed;
        bool accept;
        QString emitted; // empty: nothing emitted
        int maxLength;
    };
    const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The name has 26 letters, so the machine name's limit of 23 cuts it after "W". 32767 is
    // QLineEdit's own default, meaning the row sets no limit for that key. "Net" counts as
    // unchanged because the configuration above already holds it.
    const std::vector<Case> cases = {
        {"wifi.machine_name", "Shop2", true, "Shop2", 23},
        {"wifi.machine_name", longName, true, longName.left(23), 23},
        {"wifi.ssid", longName, true, longName, 32767},
        {"wifi.ssid", "", true, "", 32767},       // empty: nothing
        {"wifi.ssid", "Net", true, "", 32767},    // unchanged: nothing
        {"wifi.ssid", "Other", false, "", 32767}, // cancelled
        {"restore", "RESTORE", true, "RESTORE", 32767},
    };
    for (const Case& c : cases) {
        SettingStringItem item(row(ParameterConfig::String, c.key));
        item.updateui();
        const QString shownBefore = item.button()->text();
        QSignalSpy changes(&item, &AbstractSettingItem::valueChanged);
        ModalScript script;
        int maxLength = -1;
        // The cancelled case scripts no step, so nothing accepts the dialog and maxLength stays at
        // -1, which is why it is checked only for accepted cases.
        if (c.accept)
            script.act(typeAndAccept(c.typed, &maxLength));
        // The script must exist before the click, since the dialog opens and ends within this
        // call.
        item.button()->click();
        SCOPED_TRACE(std::string(c.key) + " typed " + c.typed.toStdString());
        // Exactly one box also means that no message about a refused value followed the input
        // dialog.
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].title, "Input");
        if (c.accept) {
            EXPECT_EQ(maxLength, c.maxLength);
        }
        if (c.emitted.isEmpty()) {
            EXPECT_EQ(changes.count(), 0);
            EXPECT_EQ(item.button()->text(), shownBefore);
            continue;
        }
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.at(0).at(0).toString(), c.key);
        EXPECT_EQ(changes.at(0).at(1).toString(), c.emitted);
        // An action row passes the word on and shows nothing of it.
        EXPECT_EQ(item.button()->text(), QString(c.key) == "restore" ? shownBefore : c.emitted);
    }
}

TEST_F(ParameterRows, StringRowRefusesLineBreaks)
{
    // The second text has its break at the very end, so the check must see the value before any
    // trimming could drop it.
    for (const QString& typed : {QStringLiteral("Shop\nconfig-restore"), QStringLiteral("Shop\r"),
                                 QStringLiteral("a\tb")}) {
        SettingStringItem item(row(ParameterConfig::String, "wifi.ssid"));
        QSignalSpy changes(&item, &AbstractSettingItem::valueChanged);
        ModalScript script;
        script.act([typed](QDialog& dialog, const ModalSeam::BoxRecord&) {
            static_cast<QInputDialog&>(dialog).setTextValue(typed); // pasted past the line edit
            return static_cast<int>(QDialog::Accepted);
        });
        item.button()->click();
        // The first box is the input dialog and the second is the message that refuses the value.
        ASSERT_EQ(script.boxes.size(), 2u);
        EXPECT_EQ(script.boxes[1].text, "Line breaks and control characters are not allowed.");
        EXPECT_EQ(changes.count(), 0);
        // No configuration is loaded here, so an empty value shows that the refused text was not
        // stored in the row either.
        EXPECT_EQ(item.getValue(), QString());
    }
}
