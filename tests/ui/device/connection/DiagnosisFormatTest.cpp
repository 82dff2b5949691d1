// The diagnosis page description and the diagnose report text: references,
// model filters, number defaults, report parsing and typed values, each as
// a table of the texts a description or a machine may hold.

#include "ui/device/connection/DiagnosisDescription.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <vector>

using namespace diagnosis_description;

namespace {

// Runs tables of JSON and report texts through the parsing functions and compares the resulting
// fields. Element objects pass through readItem into a JsonItemConfig, and report texts through
// fromReport into a MachineStatusData. The disabling check combines the two, the model filter
// takes an item and a model code, and readSections handles a whole description at once. The tests
// share no state and may run in any order. This helper yields an empty object when its text is no
// valid JSON object.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(DiagnosisFormat, ValueAndDisabledReferences)
{
    struct Case
    {
        const char* value;
        const char* disabled;
        QString valueKey;
        int valueIndex;
        QString disabledKey;
        int disabledIndex;
        bool inverted;
    };
    // A reference needs a colon to name a key, so "temp" alone gives an empty key. The index is
    // the part after the first colon and up to the next: "a:2:5" gives 2. An index that is missing
    // or no number becomes 0. Inversion is kept even when no key is given.
    const std::vector<Case> cases = {
        {"temp", "", "", 0, "", 0, false},
        {"temp:", "", "temp", 0, "", 0, false},
        {"temp:x", "", "temp", 0, "", 0, false},
        {"a:2:5", "", "a", 2, "", 0, false},
        {":3", "door:0!", "", 3, "door", 0, true},
        {"", "door:0", "", 0, "door", 0, false},
        {"", "!", "", 0, "", 0, true},
        {"", "door:1!!", "", 0, "door", 0, true}, // one "!" goes; "1!" is no number
    };
    for (const Case& c : cases) {
        // Both entries are always set, so the empty cases test empty strings and not absent keys.
        QJsonObject element;
        element["value"] = c.value;
        element["disabled"] = c.disabled;
        const JsonItemConfig item = readItem(element);
        SCOPED_TRACE(std::string(c.value) + " / " + c.disabled);
        EXPECT_EQ(item.valueKey, c.valueKey);
        EXPECT_EQ(item.valueIndex, c.valueIndex);
        EXPECT_EQ(item.disabledKey, c.disabledKey);
        EXPECT_EQ(item.disabledIndex, c.disabledIndex);
        EXPECT_EQ(item.disabledInverted, c.inverted);
    }
}

TEST(DiagnosisFormat, DisablingFollowsTheReportAndTheInversion)
{
    struct Case
    {
        const char* disabled;
        const char* report;
        bool disabledNow;
    };
    // A missing value counts as false: it leaves a plain reference enabled and disables an
    // inverted one. A bare "!" has no key to look up, so the inversion alone disables nothing,
    // even when the report's entry has no text before its colon.
    const std::vector<Case> cases = {
        {"door:0!", "{door:0}", true},  // inverted: false disables
        {"door:0!", "{other:1}", true}, // inverted: a missing value disables
        {"door:0!", "{door:1}", false}, {"door:0", "{door:1}", true}, {"door:0", "{door:0}", false},
        {"door:0", "{}", false},        {"!", "{door:0}", false}, // no key: never disabled
        {"!", "{:0}", false},
    };
    for (const Case& c : cases) {
        QJsonObject element;
        element["disabled"] = c.disabled;
        SCOPED_TRACE(std::string(c.disabled) + " with " + c.report);
        EXPECT_EQ(isDisabled(readItem(element), MachineStatusData::fromReport(c.report)),
                  c.disabledNow);
    }
}

TEST(DiagnosisFormat, SwitchOfASliderAndModelFilter)
{
    // The switch id is the text before the first dot. Without a dot there is no id, so the slider
    // names no switch.
    EXPECT_EQ(readItem(object(R"({"cmd_enable":"sw_vacuum"})")).enableSwitchId, QString());
    EXPECT_EQ(readItem(object(R"({"cmd_enable":"sw_vacuum.on.x"})")).enableSwitchId, "sw_vacuum");

    struct Case
    {
        const char* machine;
        int code;
        bool applies;
    };
    // The filter is a comma-separated list, and spaces around its names are ignored. Names match
    // whole: code 5 fits "DV1ATC" but not "DV1". Lower-case "all" fits regardless of the model,
    // while "ALL" is taken as an ordinary name. An empty filter fits no model.
    const std::vector<Case> cases = {
        {"QB1 , LK1", 0, true},  {"QB1 , LK1", 4, true},   {"QB1 , LK1", 1, true},
        {"QB1 , LK1", 2, false}, {"QB1 , LK1", -1, false}, {"", 0, false},
        {"", 7, false},          {"all", 6, true},         {"ALL", 6, false},
        {"DV1ATC", 5, true},     {"DV1", 5, false},        {"Unknown", 9, true},
    };
    for (const Case& c : cases) {
        QJsonObject element;
        element["machine"] = c.machine;
        SCOPED_TRACE(std::string(c.machine) + " code " + std::to_string(c.code));
        EXPECT_EQ(appliesToModel(readItem(element), c.code), c.applies);
    }
}

TEST(DiagnosisFormat, DefaultsAndMistypedKeys)
{
    const JsonItemConfig empty = readItem(QJsonObject());
    EXPECT_EQ(empty.minValue, 0);
    EXPECT_EQ(empty.maxValue, 100);
    EXPECT_EQ(empty.step, 1);
    // Left invalid and not set to 0, so that a user of the item can tell no default from a default
    // of zero.
    EXPECT_FALSE(empty.defaultValue.isValid());
    EXPECT_TRUE(empty.possibleStates.isEmpty());

    // Wrongly typed entries fall back to their defaults one by one; the valid ones beside them are
    // still read.
    const JsonItemConfig mistyped = readItem(object(
        R"({"id":"sw_laser","min_value":"5","max_value":250,"step":5,"type":3,"icon":"laser.svg",
            "possible_states":["on",2,"off"],"default_value":7,"cmd_on":"M3","unit":false})"));
    EXPECT_EQ(mistyped.minValue, 0); // a string is not a number
    EXPECT_EQ(mistyped.maxValue, 250);
    EXPECT_EQ(mistyped.step, 5);
    // A number is not turned into text: 3 gives an empty string, not "3".
    EXPECT_EQ(mistyped.type, QString());
    EXPECT_EQ(mistyped.unit, QString());
    EXPECT_EQ(mistyped.title, "sw_laser"); // no translation: the id itself
    EXPECT_EQ(mistyped.icon, "laser.svg");
    EXPECT_EQ(mistyped.cmdOn, "M3");
    // The entry that is no string becomes an empty one and is not dropped, so "off" keeps its
    // position at index 2.
    EXPECT_EQ(mistyped.possibleStates, QStringList({"on", "", "off"}));
    EXPECT_EQ(mistyped.defaultValue.toInt(), 7);
}

TEST(DiagnosisFormat, ReportParsing)
{
    using Values = QMap<QString, QStringList>;
    struct Case
    {
        const char* report;
        Values values;
    };
    // Blanks around the report are trimmed and one brace is taken from each end, so "{a:1}}" keeps
    // a brace in its value. Braces are optional. Each entry splits at its first colon, leaving
    // "x:y" whole, and blanks inside a value stay. An entry without a colon is dropped, while "b:"
    // yields a list holding one empty string.
    const std::vector<Case> cases = {
        {"{a:1,2|b:|c}", {{"a", {"1", "2"}}, {"b", {""}}}},
        {"{a:1}}", {{"a", {"1}"}}}},
        {"a:1", {{"a", {"1"}}}},
        {"  {a:1|a:3,4}\n", {{"a", {"3", "4"}}}}, // a repeated key keeps the last list
        {"{a: 1 ,x:y}", {{"a", {" 1 ", "x:y"}}}},
        {"{}", {}},
        {"no colon|at all", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(MachineStatusData::fromReport(c.report).values, c.values);
    }
}

TEST(DiagnosisFormat, TypedValues)
{
    // The values are picked by index below, so adding one in the middle shifts the expectations.
    const MachineStatusData data =
        MachineStatusData::fromReport("{b:TRUE,2,0,no,true,-3|n:12,x,1.5|t:a b}");
    struct Case
    {
        const char* key;
        int index;
        const char* type;
        QVariant expected; // invalid: no value
    };
    // A value that exists always gives a result: "x" read as an int is a valid 0, and -3 as a bool
    // is true. Type names are case-sensitive, so "Bool" is treated as text. An index below zero or
    // past the end, or an unknown or empty key, gives an invalid variant.
    const std::vector<Case> cases = {
        {"b", 0, "bool", true},  {"b", 1, "bool", true},     {"b", 2, "bool", false},
        {"b", 3, "bool", false}, {"b", 4, "bool", true},     {"b", 5, "bool", true},
        {"n", 0, "int", 12},     {"n", 1, "int", 0},         {"n", 2, "float", 1.5f},
        {"t", 0, "text", "a b"}, {"t", 0, "Bool", "a b"},    {"n", 3, "int", QVariant()},
        {"n", -1, "int", {}},    {"missing", 0, "bool", {}}, {"", 0, "bool", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ":" + std::to_string(c.index) + " " + c.type);
        const QVariant value = data.getTypedValue(c.key, c.index, c.type);
        EXPECT_EQ(value.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            // QVariant may convert between numeric types when comparing, so the stored type is
            // checked separately: 1.5 must be a float and not a double.
            EXPECT_EQ(value.userType(), c.expected.userType());
            EXPECT_EQ(value, c.expected);
        }
    }
    // The raw lists keep the text as received, with no conversion by type.
    EXPECT_EQ(data.getValues("n"), QStringList({"12", "x", "1.5"}));
    EXPECT_TRUE(data.getValues("missing").isEmpty());
}

TEST(DiagnosisFormat, SectionsCollectTheirElementsAndDropStrangers)
{
    // Two sections share the id "Outputs", and the element "lost" names a section that is not
    // listed, so it appears in none of the results.
    const QByteArray json = R"({"other":1,"interface_config":{
        "sections":[{"id":"Outputs"},{"id":"Inputs"},{"id":"Outputs"}],
        "elements":[{"id":"sw1","section":"Outputs"},{"id":"lamp","section":"Inputs"},
                    {"id":"lost","section":"Nowhere"},{"id":"sw2","section":"Outputs"}]}})";
    const QList<JsonSectionConfig> sections = readSections(json);
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].title, "Outputs");
    ASSERT_EQ(sections[0].items.size(), 2); // the first section of the id takes them
    EXPECT_EQ(sections[0].items[1].id, "sw2");
    EXPECT_EQ(sections[1].items.size(), 1);
    EXPECT_TRUE(sections[2].items.isEmpty());

    // Each text fails at a different depth: nothing to parse, an array at the top, an array for
    // the configuration, and a number for the section list. All of them give an empty list.
    for (const char* broken :
         {"", "[1,2]", "{\"interface_config\":[]}", "{\"interface_config\":{\"sections\":3}}"})
        EXPECT_TRUE(readSections(broken).isEmpty()) << broken;
}
