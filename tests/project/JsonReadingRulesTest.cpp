// The reading rules shared by every project record reader: a value of the
// wrong JSON type, or a missing key, gives the type's empty value.
#include "model/JsonFields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

#include <cfloat>

using namespace JsonFields;

TEST(JsonReadingRules, ScalarsTakeOnlyTheirOwnJsonType)
{
    struct Case
    {
        const char* label;
        QJsonValue value;
        int32_t asInt;
        double asDouble;
        bool asBool;
        QString asText;
    };
    // An integer is read only from a whole number that fits 32 bits: -7.0 gives -7, while 2.5 is
    // not truncated to 2 and 4294967296 (2^32) is not wrapped, so both give 0. The same two values
    // still come through whole as doubles. Text is not parsed either: "12" gives 0 as a number.
    const Case cases[] = {
        {"missing", QJsonValue(QJsonValue::Undefined), 0, 0.0, false, ""},
        {"null", QJsonValue(), 0, 0.0, false, ""},
        {"integral", QJsonValue(3), 3, 3.0, false, ""},
        {"integral as double", QJsonValue(-7.0), -7, -7.0, false, ""},
        {"fraction", QJsonValue(2.5), 0, 2.5, false, ""},
        {"beyond int32", QJsonValue(4294967296.0), 0, 4294967296.0, false, ""},
        {"true", QJsonValue(true), 0, 0.0, true, ""},
        {"false", QJsonValue(false), 0, 0.0, false, ""},
        {"numeric text", QJsonValue("12"), 0, 0.0, false, "12"},
        {"array", QJsonValue(QJsonArray{1}), 0, 0.0, false, ""},
        {"object", QJsonValue(QJsonObject{{"a", 1}}), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toInt32(c.value), c.asInt) << c.label;
        EXPECT_EQ(toDouble(c.value), c.asDouble) << c.label;
        EXPECT_EQ(toBool(c.value), c.asBool) << c.label;
        EXPECT_EQ(toText(c.value), c.asText) << c.label;
    }
}

TEST(JsonReadingRules, FloatsNarrowToTheNearestSinglePrecisionValue)
{
    EXPECT_EQ(toFloat(QJsonValue(12.3)), 12.3f);
    // 0.1f widened to double and narrowed again must give the same float, so a stored float
    // survives a round trip.
    EXPECT_EQ(toFloat(QJsonValue(static_cast<double>(0.1f))), 0.1f);
    // A double outside the float range is clamped to the largest finite value of its sign, so no
    // infinity reaches the caller.
    EXPECT_EQ(toFloat(QJsonValue(1e300)), FLT_MAX);
    EXPECT_EQ(toFloat(QJsonValue(-1e300)), -FLT_MAX);
    EXPECT_EQ(toFloat(QJsonValue("1.5")), 0.0f);
}

TEST(JsonReadingRules, NestedValuesAreTakenAsObjectsOrArrays)
{
    const QJsonObject object{{"k", 1}};
    const QJsonArray array{1, "a"};
    EXPECT_EQ(toObject(object), object);
    EXPECT_EQ(toObject(array), QJsonObject());
    EXPECT_EQ(toObject(QJsonValue("x")), QJsonObject());
    EXPECT_EQ(toArray(array), array);
    EXPECT_EQ(toArray(object), QJsonArray());

    // A text list keeps its length: a non-string element is an empty text.
    const std::vector<std::string> ids = toUtf8List(QJsonArray{"a\u00e9", 5, "b"});
    // The 5 holds its place as an empty text, so "b" stays at index 2 and lists that run in
    // parallel keep matching.
    EXPECT_EQ(ids, (std::vector<std::string>{"a\xc3\xa9", "", "b"}));
    // A lone string is not taken as a list of one element.
    EXPECT_TRUE(toUtf8List(QJsonValue("a")).empty());
}
