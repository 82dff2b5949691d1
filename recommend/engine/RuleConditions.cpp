// The condition language of the rule sets: logical members, field tests,
// paths, references and comparisons.
#include "recommend/engine/RuleValues.h"
#include "recommend/engine/ToolRecommender.h"

#include <QJsonArray>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

// The match is exact and case-sensitive. These names are taken before fields are considered, so a
// top-level context field called "or" cannot be tested by that bare name.
bool isLogicalOperator(const QString& key)
{
    static const QStringList ops{QStringLiteral("and"),  QStringLiteral("or"),
                                 QStringLiteral("not"),  QStringLiteral("xor"),
                                 QStringLiteral("nand"), QStringLiteral("nor")};
    return ops.contains(key);
}

// Allows a difference of one part in 1e12 of the smaller magnitude: around 1e6 that is 1e-6.
// Against 0 the allowance is 0, so only an exact 0 matches, which is why compareValues adds an
// absolute tolerance for equality.
bool relativelyEqual(double x, double y)
{
    return std::fabs(x - y) * 1e12 <= std::min(std::fabs(x), std::fabs(y));
}

// Anything but a variant list counts as an empty list, and the list operators then answer as they
// do for no elements.
QVariantList asList(const QVariant& v)
{
    if (v.userType() == QMetaType::QVariantList)
        return v.toList();
    return {};
}

// General value equality: same kinds by content, otherwise QVariant's own
// conversion of one side to the other's kind; missing never equals present.
bool generalEqual(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // Null is a value of its own kind here: it equals another null and nothing else.
    if (rulevalues::isNull(a) || rulevalues::isNull(b))
        return rulevalues::isNull(a) && rulevalues::isNull(b);
    return a == b;
}

} // namespace

// Filters are tried in array order and the first that does not hold is returned whole. An empty
// object means that all passed; a failing rule cannot be empty, because without a `conditions`
// object evaluate returns true.
QJsonObject ToolRecommender::firstFailedFilter(const QJsonArray& filters,
                                               const Context& context) const
{
    for (const QJsonValue& filter : filters) {
        const QJsonObject rule = filter.toObject();
        if (!evaluate(rule.value(QStringLiteral("conditions")), context))
            return rule;
    }
    return {};
}

// The members of a condition object are joined by "and", whether they are logical operators or
// field paths, and the first that fails ends the walk. An empty object holds, as does anything
// that is not an object.
bool ToolRecommender::evaluate(const QJsonValue& condition, const Context& context) const
{
    if (!condition.isObject())
        return true;
    const QJsonObject object = condition.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool holds = isLogicalOperator(it.key())
                               ? evaluateLogical(it.key(), it.value(), context)
                               : evaluateField(it.key(), it.value(), context);
        if (!holds)
            return false;
    }
    return true;
}

// Combines nested conditions, each of which goes back through evaluate. A value that is not an
// array reads as an empty list: "and" and "nor" then hold, while "or", "xor" and "nand" do not.
bool ToolRecommender::evaluateLogical(const QString& op, const QJsonValue& value,
                                      const Context& context) const
{
    // "not" takes a single condition object; given an array or a plain value it fails.
    if (op == QLatin1String("not"))
        return value.isObject() && !evaluate(value, context);

    const QJsonArray list = value.toArray();
    if (op == QLatin1String("and")) {
        for (const QJsonValue& c : list)
            if (!evaluate(c, context))
                return false;
        return true;
    }
    if (op == QLatin1String("or")) {
        for (const QJsonValue& c : list)
            if (evaluate(c, context))
                return true;
        return false;
    }
    // The remaining operators need the number of conditions that hold, so none of them stops
    // early. With two of three holding, "nand" is true while "xor" is false, since it asks for
    // exactly one and not for an odd number.
    int holding = 0;
    for (const QJsonValue& c : list)
        holding += evaluate(c, context) ? 1 : 0;
    if (op == QLatin1String("xor"))
        return holding == 1;
    if (op == QLatin1String("nand"))
        return holding < list.size();
    if (op == QLatin1String("nor"))
        return holding == 0;
    return false;
}

// Tests one context value in one of two forms. An object lists operators that must all hold, so
// ">=" 2 together with "<" 5 describes a range, and an empty object always holds. Any other test
// is an equality check.
bool ToolRecommender::evaluateField(const QString& path, const QJsonValue& test,
                                    const Context& context) const
{
    const QVariant actual = resolvePath(context, path);
    if (test.isObject()) {
        const QJsonObject ops = test.toObject();
        for (auto it = ops.begin(); it != ops.end(); ++it)
            if (!applyOperator(actual, it.key(), it.value(), context))
                return false;
        return true;
    }
    const QVariant expected = resolveValue(context, rulevalues::fromJson(test));
    // In this short form a missing or null field fails even against null; testing for null takes
    // the "isNull" operator.
    return actual.isValid() && !rulevalues::isNull(actual) &&
           compareValues(actual, expected, QStringLiteral("="));
}

// Follows a dotted path through nested maps and JSON objects, one piece per level. An absent key,
// an empty piece or a step into any other kind of value, lists included, gives an invalid variant,
// which the callers read as missing. A null stored under the last key is not the same as missing.
QVariant ToolRecommender::resolvePath(const Context& context, const QString& path) const
{
    const QStringList pieces = path.split(QLatin1Char('.'));
    QVariant current = QVariant(QVariantMap(context));
    for (const QString& piece : pieces) {
        if (piece.isEmpty())
            return {};
        if (current.userType() == QMetaType::QVariantMap) {
            const QVariantMap map = current.toMap();
            auto it = map.constFind(piece);
            if (it == map.constEnd())
                return {};
            current = it.value();
        } else if (current.userType() == QMetaType::QJsonObject) {
            const QJsonObject object = current.toJsonObject();
            if (!object.contains(piece))
                return {};
            current = rulevalues::fromJson(object.value(piece));
        } else {
            return {};
        }
    }
    return current;
}

// Replaces references inside an operand by context values. Text starting with "$." is a path, so
// "$.job.size" looks up "job.size"; lists and maps are resolved element by element. What a
// reference yields is returned as found, so a context text that itself starts with "$." is not
// followed further.
QVariant ToolRecommender::resolveValue(const Context& context, const QVariant& value) const
{
    switch (value.userType()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.startsWith(QLatin1String("$.")))
            return resolvePath(context, text.mid(2));
        return value;
    }
    case QMetaType::QVariantList: {
        QVariantList out;
        for (const QVariant& element : value.toList())
            out.append(resolveValue(context, element));
        return out;
    }
    case QMetaType::QVariantMap: {
        QVariantMap out;
        const QVariantMap in = value.toMap();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), resolveValue(context, it.value()));
        return out;
    }
    case QMetaType::QJsonArray:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonValue:
        // JSON values are converted first, so references nested in them go through the cases
        // above.
        return resolveValue(context, rulevalues::fromJson(QJsonValue::fromVariant(value)));
    default:
        return value;
    }
}

// Applies one operator to an already resolved left side. The order of the groups matters: the
// presence tests must see missing and null values before the general answer for those is given,
// and the later groups rely on having a real value. An unknown operator fails.
bool ToolRecommender::applyOperator(const QVariant& actual, const QString& op,
                                    const QJsonValue& operand, const Context& context) const
{
    using namespace rulevalues;
    const QVariant expected = resolveValue(context, fromJson(operand));

    const bool present = actual.isValid();
    // An empty text counts as null for "isNull" and "notNull" only; the check further down lets it
    // through, so it can still be compared.
    const bool nullish = !present || isNull(actual) ||
                         (actual.userType() == QMetaType::QString && actual.toString().isEmpty());
    // The operand gives the direction of these four tests: with a false operand, "exists" holds
    // for a missing field.
    if (op == QLatin1String("exists"))
        return present == truthy(expected);
    if (op == QLatin1String("notExists"))
        return !present == truthy(expected);
    if (op == QLatin1String("isNull"))
        return nullish == truthy(expected);
    if (op == QLatin1String("notNull"))
        return !nullish == truthy(expected);

    // With nothing to compare, just the three negative operators listed here hold. "notBetween" is
    // not among them and fails.
    if (!present || isNull(actual))
        return op == QLatin1String("!=") || op == QLatin1String("notIn") ||
               op == QLatin1String("notContains");

    static const QStringList comparisons{
        QStringLiteral("="),  QStringLiteral("=="), QStringLiteral("!="), QStringLiteral(">"),
        QStringLiteral(">="), QStringLiteral("<"),  QStringLiteral("<=")};
    if (comparisons.contains(op))
        return compareValues(actual, expected, op);

    if (op == QLatin1String("between") || op == QLatin1String("notBetween")) {
        const QVariantList bounds = asList(expected);
        // Without exactly two bounds both forms fail, so "notBetween" is not simply the opposite
        // of "between".
        if (bounds.size() != 2)
            return false;
        const double x = looseNumber(actual);
        // Both ends belong to the range, and no tolerance is applied, unlike in compareValues.
        const bool inside = looseNumber(bounds[0]) <= x && x <= looseNumber(bounds[1]);
        return op == QLatin1String("between") ? inside : !inside;
    }
    if (op == QLatin1String("in") || op == QLatin1String("notIn")) {
        const QVariantList list = asList(expected);
        // Elements are matched by compareValues, so numbers match within its tolerance. An operand
        // that is not a list finds nothing, and "notIn" then holds.
        const bool found = std::any_of(list.begin(), list.end(), [&](const QVariant& e) {
            return compareValues(actual, e, QStringLiteral("="));
        });
        return op == QLatin1String("in") ? found : !found;
    }
    if (op == QLatin1String("contains") || op == QLatin1String("notContains")) {
        bool found = false;
        // A list is searched for an equal element, a text for a substring, where the operand is
        // first turned into text: "M5" contains 5. Any other kind of value contains nothing, so
        // "notContains" holds for it.
        if (actual.userType() == QMetaType::QVariantList) {
            const QVariantList list = actual.toList();
            found = std::any_of(list.begin(), list.end(), [&](const QVariant& x) {
                return compareValues(x, expected, QStringLiteral("="));
            });
        } else if (actual.userType() == QMetaType::QString) {
            found = actual.toString().contains(expected.toString(), Qt::CaseSensitive);
        }
        return op == QLatin1String("contains") ? found : !found;
    }
    if (op == QLatin1String("containsAny") || op == QLatin1String("containsAll")) {
        const QVariantList wanted = asList(expected);
        const QVariantList have = asList(actual);
        auto held = [&](const QVariant& e) {
            return std::any_of(have.begin(), have.end(), [&](const QVariant& a) {
                return compareValues(a, e, QStringLiteral("="));
            });
        };
        // For an empty list of wanted values "containsAny" fails and "containsAll" holds.
        if (op == QLatin1String("containsAny"))
            return std::any_of(wanted.begin(), wanted.end(), held);
        return std::all_of(wanted.begin(), wanted.end(), held);
    }
    return false;
}

// Chooses the comparison by the kinds of both sides: two numbers with tolerance, two texts
// exactly, anything else by general equality. Ordering is defined for numbers alone, so "<"
// between two texts is false.
bool ToolRecommender::compareValues(const QVariant& a, const QVariant& b, const QString& op) const
{
    const bool equalOp = op == QLatin1String("=") || op == QLatin1String("==");
    if (rulevalues::isNumber(a) && rulevalues::isNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        const bool relEqual = relativelyEqual(x, y);
        // Equality accepts either tolerance, the strict operators below look at the relative one
        // only. For 4.9999999999 and 5 the difference is 1e-10, so "=", ">=" and "<=" hold; "<"
        // holds too, because the relative test allows only about 5e-12.
        const bool equal = relEqual || std::fabs(x - y) < 1e-9;
        if (equalOp)
            return equal;
        if (op == QLatin1String("!="))
            return !equal;
        if (op == QLatin1String(">"))
            return x > y && !relEqual;
        if (op == QLatin1String("<"))
            return x < y && !relEqual;
        if (op == QLatin1String(">="))
            return x >= y || equal;
        if (op == QLatin1String("<="))
            return x <= y || equal;
        return false;
    }
    if (a.userType() == QMetaType::QString && b.userType() == QMetaType::QString) {
        // Texts must match character by character, case included.
        if (equalOp)
            return a.toString() == b.toString();
        if (op == QLatin1String("!="))
            return a.toString() != b.toString();
        return false;
    }
    if (equalOp)
        return generalEqual(a, b);
    if (op == QLatin1String("!="))
        return !generalEqual(a, b);
    return false;
}
