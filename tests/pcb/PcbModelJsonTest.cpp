// The PCB part's records in their JSON form: the enumeration texts, what
// each reader corrects, the keys each writer emits, the newer-schema
// read-only mode, and that writing then reading is stable.

#include "pcb/model/PCBJson.h"
#include "pcb/model/SchemeInfoPCB.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Malformed text gives an empty object and no error, so a slip in a literal shows up as default
// values in the record that is read.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Sixteen numbers, column by column. The tests below change single elements of a copy to break one
// rule at a time.
QJsonArray identityArray()
{
    return PCBJson::numberListToJson(PCBTransformInfo::identityMatrix());
}

// The state is set directly, so a test can write a Valid reference, which the reader would never
// produce.
PCBObjectReference referenceTo(int id, QStringList uuids, PCBReferenceState state)
{
    PCBObjectReference reference;
    reference.graphicsId = id;
    reference.meshUuids = std::move(uuids);
    reference.referenceState = state;
    return reference;
}

} // namespace

TEST(PcbModelJson, EnumerationTextsFallBackToTheNeutralValue)
{
    using namespace PCBJson;
    EXPECT_EQ(toString(PCBLayerType::Ignore), "Ignore");
    // The listed layer types run from 0 to 7, so 8 and -1 are the nearest values outside. Both get
    // a text and not an out-of-range lookup.
    EXPECT_EQ(toString(static_cast<PCBLayerType>(8)), "Unknown");
    EXPECT_EQ(toString(static_cast<PCBLayerType>(-1)), "Unknown");
    EXPECT_EQ(toString(static_cast<PCBExecutionSide>(3)), "Unassigned");
    EXPECT_EQ(toString(PCBOutlineFallbackMode::DoubleLine), "DoubleLine");
    EXPECT_EQ(toString(PCBAlignmentState::NeedsManualCorrection), "NeedsManualCorrection");

    // Texts must match exactly: neither another case nor a leading blank is forgiven.
    EXPECT_EQ(layerTypeFromString("copper"), PCBLayerType::Unknown);
    EXPECT_EQ(layerTypeFromString(" Copper"), PCBLayerType::Unknown);
    EXPECT_EQ(layerTypeFromString("Copper"), PCBLayerType::Copper);
    // This is not the text of an execution side, and the reader answers with the neutral value
    // instead of reporting an error.
    EXPECT_EQ(executionSideFromString("SharedMechanical"), PCBExecutionSide::Unassigned);
    EXPECT_EQ(referenceStateFromString("Missing"), PCBReferenceState::Missing);
    EXPECT_EQ(transformStateFromString("Unconfigured"), PCBTransformState::Unconfigured);
    EXPECT_EQ(parseStatusFromString(""), PCBParseStatus::Unknown);

    // Every listed value round-trips through its text.
    for (int v = 0; v <= 7; ++v)
        EXPECT_EQ(static_cast<int>(layerTypeFromString(toString(static_cast<PCBLayerType>(v)))), v);
    // The reference states run from 0 to 4. A new value needs a text in both directions and a
    // higher bound here.
    for (int v = 0; v <= 4; ++v)
        EXPECT_EQ(
            static_cast<int>(referenceStateFromString(toString(static_cast<PCBReferenceState>(v)))),
            v);
}

TEST(PcbModelJson, ListReadersKeepOnlyElementsOfTheirType)
{
    // The number and the null are dropped and the two texts close up in their order, so positions
    // in the result need not be those of the array.
    const QJsonArray mixed{"a", 1, QJsonValue(), "b"};
    EXPECT_EQ(PCBJson::stringListFromJson(mixed), (QStringList{"a", "b"}));
    // Anything but an array gives an empty list; in the next line a single text is not turned into
    // a list of one.
    EXPECT_TRUE(PCBJson::stringListFromJson(QJsonObject{{"a", "b"}}).isEmpty());
    EXPECT_TRUE(PCBJson::stringListFromJson(QJsonValue("a")).isEmpty());
    // The text "2" is skipped and not converted, so the result is shorter than the input.
    EXPECT_EQ(PCBJson::numberListFromJson(QJsonArray{1, "2", 3.5}), (QList<double>{1.0, 3.5}));
    EXPECT_EQ(PCBJson::stringListToJson({"x", "y"}), (QJsonArray{"x", "y"}));
}

TEST(PcbModelJson, TransformsAreAcceptedOnlyWhenEveryRuleHolds)
{
    // Element 12 opens the fourth column, the translation in X. 1e-13 lies within the allowed
    // 1e-12 of the identity and 1e-11 lies outside it.
    QJsonArray translated13 = identityArray();
    translated13[12] = 1e-13;
    QJsonArray translated11 = identityArray();
    translated11[12] = 1e-11;
    QJsonArray fifteen = identityArray();
    fifteen.removeLast();
    // Element 3 of the identity is 0, so the text "0" has the right value and only the wrong type.
    // Were it merely skipped, the fifteen numbers left would be out of place.
    QJsonArray oneText = identityArray();
    oneText[3] = "0";
    // Read by columns: scale 2 in X, mirrored in Y, Z unchanged, then the translation 12.5, -3.25,
    // 0.5.
    QJsonArray configured{2, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 12.5, -3.25, 0.5, 1};
    // JSON text has no way to write infinity, so the value is placed straight into the array.
    QJsonArray infinite = configured;
    infinite[0] = std::numeric_limits<double>::infinity();

    // Builds a complete stored transform, so that a row differs from an acceptable one only in
    // what its name says.
    const auto object = [](int version, const char* format, const char* state,
                           const QJsonArray& matrix) {
        return QJsonObject{{"conventionVersion", version},
                           {"format", format},
                           {"state", state},
                           {"matrix", matrix}};
    };
    const char* f = "glm_mat4_column_major_v1";
    // A transform that breaks a rule becomes Invalid and falls back to the identity, so no
    // half-read matrix is left in use. The last row differs: its stored state is itself Invalid
    // and its data is well formed, so the matrix is kept. The row within the tolerance keeps its
    // 1e-13 and is not rounded to 0.
    const struct
    {
        const char* name;
        QJsonObject stored;
        PCBTransformState state;
        QJsonArray matrix; // empty: the identity
    } cases[] = {
        {"empty object", QJsonObject(), PCBTransformState::Unconfigured, {}},
        {"convention 2", object(2, f, "Identity", identityArray()), PCBTransformState::Invalid, {}},
        {"format case",
         object(1, "GLM_mat4_column_major_v1", "Identity", identityArray()),
         PCBTransformState::Invalid,
         {}},
        {"15 numbers", object(1, f, "Configured", fifteen), PCBTransformState::Invalid, {}},
        {"a number as text", object(1, f, "Configured", oneText), PCBTransformState::Invalid, {}},
        {"not finite", object(1, f, "Configured", infinite), PCBTransformState::Invalid, {}},
        {"identity within 1e-12", object(1, f, "Identity", translated13),
         PCBTransformState::Identity, translated13},
        {"identity off by 1e-11",
         object(1, f, "Identity", translated11),
         PCBTransformState::Invalid,
         {}},
        {"unconfigured off identity",
         object(1, f, "Unconfigured", configured),
         PCBTransformState::Invalid,
         {}},
        {"configured kept", object(1, f, "Configured", configured), PCBTransformState::Configured,
         configured},
        {"state with a blank",
         object(1, f, "Configured ", configured),
         PCBTransformState::Invalid,
         {}},
        {"stored invalid", object(1, f, "Invalid", configured), PCBTransformState::Invalid,
         configured},
    };
    for (const auto& c : cases) {
        PCBTransformInfo transform;
        transform.matrix[0] = 7.0; // reading starts anew
        // The changed first element must not show through in any result, not even where the stored
        // object is empty.
        transform.fromJson(c.stored);
        EXPECT_EQ(transform.state, c.state) << c.name;
        const QJsonArray expected = c.matrix.isEmpty() ? identityArray() : c.matrix;
        EXPECT_EQ(PCBJson::numberListToJson(transform.matrix), expected) << c.name;
        // Version and format come out as the current ones in every row, including those refused
        // for storing another version or format.
        EXPECT_EQ(transform.conventionVersion, 1) << c.name;
        EXPECT_EQ(transform.strFormat, f) << c.name;
    }
}

TEST(PcbModelJson, ReferencesAreNeverReadAsValid)
{
    // A stored Valid comes back as Unresolved, because it says nothing about the scene now loaded.
    // NeedsRemap and Invalid are kept. A reference that names nothing is Missing whatever state
    // was stored: id -1 names nothing while 0 does, a text or fractional id counts as none, and
    // 4.5 is not cut to 4. A mesh id alone is enough.
    const struct
    {
        const char* name;
        QJsonObject stored;
        PCBReferenceState state;
        bool hasReference;
    } cases[] = {
        {"valid id",
         {{"graphicsId", 4}, {"referenceState", "Valid"}},
         PCBReferenceState::Unresolved,
         true},
        {"needs remap",
         {{"graphicsId", 4}, {"referenceState", "NeedsRemap"}},
         PCBReferenceState::NeedsRemap,
         true},
        {"invalid kept",
         {{"graphicsId", 0}, {"referenceState", "Invalid"}},
         PCBReferenceState::Invalid,
         true},
        {"invalid names nothing",
         {{"graphicsId", -1}, {"meshUuids", QJsonArray()}, {"referenceState", "Invalid"}},
         PCBReferenceState::Missing,
         false},
        {"uuid alone",
         {{"graphicsId", -1}, {"meshUuids", QJsonArray{"m-1"}}},
         PCBReferenceState::Unresolved,
         true},
        {"id as text",
         {{"graphicsId", "4"}, {"referenceState", "Valid"}},
         PCBReferenceState::Missing,
         false},
        {"fractional id",
         {{"graphicsId", 4.5}, {"referenceState", "Valid"}},
         PCBReferenceState::Missing,
         false},
    };
    for (const auto& c : cases) {
        PCBObjectReference reference;
        reference.fromJson(c.stored);
        EXPECT_EQ(reference.referenceState, c.state) << c.name;
        EXPECT_EQ(reference.hasReference(), c.hasReference) << c.name;
    }
}

TEST(PcbModelJson, SourceReaderWithdrawsWhatTheRecordCannotBack)
{
    // Holds just what a source needs to keep its machining flag: a layer type that can be
    // machined, a side and a parser status of Ready.
    const QJsonObject machinable{{"layerType", "Copper"},
                                 {"executionSide", "Top"},
                                 {"machiningEnabled", true},
                                 {"parserState", QJsonObject{{"status", "Ready"}}}};
    PCBSourceRecord source;
    source.fromJson(machinable);
    EXPECT_TRUE(source.machiningEnabled);
    EXPECT_TRUE(source.mappingReason.isEmpty());

    // Copies the record and replaces one key, so each variant below departs from the good one in a
    // single condition.
    const auto with = [&machinable](const char* key, const QJsonValue& value) {
        QJsonObject o = machinable;
        o[key] = value;
        return o;
    };
    // One row for each way to lose the flag: a failed parse, a layer that is ignored or unknown,
    // no side, relative coordinates, or constructs the parser does not support. The last two
    // withdraw it although the status is Ready.
    const QJsonObject withdrawn[] = {
        with("parserState", QJsonObject{{"status", "Error"}}),
        with("layerType", "Ignore"),
        with("layerType", "Unknown"),
        with("executionSide", "Unassigned"),
        with("parserState", QJsonObject{{"status", "Ready"}, {"usesRelativeCoordinates", true}}),
        with("parserState",
             QJsonObject{{"status", "Ready"}, {"unsupportedConstructs", QJsonArray{"G91"}}}),
    };
    // The same record is read again each time, so the reader has to overwrite the flag and reason
    // left by the reading before.
    for (const QJsonObject& stored : withdrawn) {
        source.fromJson(stored);
        EXPECT_FALSE(source.machiningEnabled) << QJsonDocument(stored).toJson().toStdString();
        EXPECT_EQ(source.mappingReason, "Source state requires validation before machining.");
    }
    // A reason of its own is kept.
    QJsonObject explained = with("layerType", "Ignore");
    // The reader fills in its note only where no reason is stored, so a text given by the user
    // survives the withdrawal.
    explained["mappingReason"] = "set by hand";
    source.fromJson(explained);
    EXPECT_EQ(source.mappingReason, "set by hand");
}

TEST(PcbModelJson, SourceReaderDefaultsRolesAndOptionalKeys)
{
    PCBSourceRecord source;
    // Several keys have the wrong type: a number, a boolean and an array where a text, a text and
    // an object belong. Of the six imported layers two are kept: "Basic" fails on its case,
    // "track" is no known role, and 7 and "pad" are not objects.
    source.fromJson(parse(R"({
        "sourceKind": 3, "mappingState": false,
        "mechanicalAttributes": [],
        "importedLayers": [
            {"role": "basic", "objectReference": {"graphicsId": 2, "referenceState": "Valid"}},
            {"role": "Basic"}, {"role": "pad"}, {"role": "track"}, 7, "pad"],
        "sharedBottomObjectReference": {"graphicsId": -1}
    })"));
    EXPECT_EQ(source.strSourceKind, "Unknown");
    EXPECT_EQ(source.strMappingState, "Unclassified");
    EXPECT_EQ(source.strPlating, "Unknown");
    EXPECT_EQ(source.strViaKind, "Unknown");
    EXPECT_EQ(source.strOperationKind, "Unknown");
    ASSERT_EQ(source.importedLayers.size(), 2);
    EXPECT_EQ(source.importedLayers[0].role, "basic");
    EXPECT_EQ(source.importedLayers[0].objectReference.referenceState,
              PCBReferenceState::Unresolved);
    // A layer with a known role is kept even without an object reference.
    EXPECT_EQ(source.importedLayers[1].role, "pad");
    // The key is present, but an id of -1 without meshes names nothing, so it reads as Missing and
    // is left out again when written.
    EXPECT_EQ(source.sharedBottomObjectReference.referenceState, PCBReferenceState::Missing);

    // The writer's keys, in the table's order; no shared reference while it
    // names nothing; the geometry flag always set.
    QJsonObject written = source.toJson();
    EXPECT_FALSE(written.contains("sharedBottomObjectReference"));
    EXPECT_EQ(written["sourceGeometryImmutable"], QJsonValue(true));
    // Changing the flag must have no effect: the record read from this equals the first one, and
    // it writes true again.
    written["sourceGeometryImmutable"] = false; // never read
    PCBSourceRecord again;
    again.fromJson(written);
    EXPECT_EQ(again, source);
    EXPECT_EQ(again.toJson()["sourceGeometryImmutable"], QJsonValue(true));

    // A graphics id without any mesh is enough for the reference to be written.
    source.sharedBottomObjectReference = referenceTo(3, {}, PCBReferenceState::Valid);
    EXPECT_TRUE(source.toJson().contains("sharedBottomObjectReference"));
}

TEST(PcbModelJson, SideStatesPinsAndOutlinesCorrectThemselves)
{
    PCBFaceState face;
    // The side is given by the caller and wins over the stored "Top", so a face filed under the
    // wrong key cannot change sides. The missing transform reads as Unconfigured with the identity
    // matrix.
    face.fromJson(QJsonObject{{"side", "Top"}, {"alignmentState", "Aligned"}},
                  PCBExecutionSide::Bottom);
    EXPECT_EQ(face.side, PCBExecutionSide::Bottom);
    EXPECT_EQ(face.placementTransform.state, PCBTransformState::Unconfigured);
    EXPECT_EQ(face.placementTransform.matrix, PCBTransformInfo::identityMatrix());
    EXPECT_EQ(face.alignmentState, PCBAlignmentState::Aligned);

    // A diameter must be a number above 0; anything else reads as the default 2.0, and the text
    // "3" is not converted.
    const struct
    {
        QJsonValue stored;
        double read;
    } diameters[] = {{0, 2.0}, {-1.5, 2.0}, {"3", 2.0}, {QJsonValue(), 2.0}, {3.175, 3.175}};
    for (const auto& d : diameters) {
        PCBRegistrationPinState pins;
        // Reading must clear the message of an earlier layout, as it is not part of the stored
        // form.
        pins.strLayoutMessage = "old";
        // The 5 among the positions is no object and is dropped, which leaves one pin with X 4.
        QJsonObject stored{{"positions", QJsonArray{QJsonObject{{"pointId", "p"}, {"x", 4}}, 5}}};
        // The row with null stands for a missing key, so nothing is inserted for it.
        if (!d.stored.isNull())
            stored["diameterMm"] = d.stored;
        pins.fromJson(stored);
        EXPECT_EQ(pins.diameterMm, d.read);
        EXPECT_EQ(pins.strLayoutMode, "Unspecified");
        EXPECT_TRUE(pins.strLayoutMessage.isEmpty());
        ASSERT_EQ(pins.positions.size(), 1);
        EXPECT_EQ(pins.positions[0].x, 4.0);
    }

    const QJsonArray twoReferences{QJsonObject{{"graphicsId", 1}}, QJsonObject{{"graphicsId", 2}}};
    // What the reader withdraws depends on how much is wrong. An unknown mode clears everything
    // checked here, the task id included. The disabled double line loses its references and
    // machining but keeps its task, and takes its execution side from its own side. The enabled
    // single line without an execution side loses only the machining. The complete row passes
    // unchanged.
    const struct
    {
        const char* name;
        QJsonObject stored;
        bool enabled;
        bool machined;
        int references;
        PCBExecutionSide executionSide;
        const char* taskId;
    } outlines[] = {
        {"double line not enabled",
         {{"contourMode", "DoubleLine"},
          {"enabled", false},
          {"objectReferences", twoReferences},
          {"executionSide", "Unassigned"},
          {"side", "Bottom"},
          {"machiningEnabled", true},
          {"taskId", "t"}},
         false,
         false,
         0,
         PCBExecutionSide::Bottom,
         "t"},
        {"single line without execution side",
         {{"contourMode", "SingleLine"},
          {"enabled", true},
          {"side", "Top"},
          {"executionSide", "Unassigned"},
          {"machiningEnabled", true},
          {"objectReferences", twoReferences}},
         true,
         false,
         2,
         PCBExecutionSide::Unassigned,
         ""},
        {"unknown mode",
         {{"contourMode", "Triple"},
          {"enabled", true},
          {"side", "Top"},
          {"executionSide", "Top"},
          {"machiningEnabled", true},
          {"objectReferences", twoReferences},
          {"taskId", "t"},
          {"toolId", "x"}},
         false,
         false,
         0,
         PCBExecutionSide::Unassigned,
         ""},
        {"complete",
         {{"contourMode", "SingleLine"},
          {"enabled", true},
          {"side", "Top"},
          {"executionSide", "Top"},
          {"machiningEnabled", true},
          {"objectReferences", twoReferences},
          {"taskId", "t"}},
         true,
         true,
         2,
         PCBExecutionSide::Top,
         "t"},
    };
    for (const auto& c : outlines) {
        PCBOutlineFallbackState state;
        state.fromJson(c.stored);
        EXPECT_EQ(state.enabled, c.enabled) << c.name;
        EXPECT_EQ(state.machiningEnabled, c.machined) << c.name;
        EXPECT_EQ(state.objectReferences.size(), c.references) << c.name;
        EXPECT_EQ(state.executionSide, c.executionSide) << c.name;
        EXPECT_EQ(state.taskId, c.taskId) << c.name;
        // No row stores this key, so each must end with the default text.
        EXPECT_EQ(state.strIndependentLayerState, "Unknown") << c.name;
    }
}

TEST(PcbModelJson, StrategiesAndDrillGroupsCorrectThemselves)
{
    PCBLayerStrategyInfo strategy;
    // An ignored layer cannot be machined even with a side given. Parameters stored as an array
    // are replaced by an empty object.
    strategy.fromJson(QJsonObject{{"layerType", "Ignore"},
                                  {"executionSide", "Top"},
                                  {"machiningEnabled", true},
                                  {"parameters", QJsonArray{1}}});
    EXPECT_FALSE(strategy.machiningEnabled);
    EXPECT_EQ(strategy.parameters, QJsonObject());
    EXPECT_EQ(strategy.strProcessType, "Unspecified");
    // Read into the same record, which must recover the flag that the first reading took away.
    strategy.fromJson(QJsonObject{{"layerType", "Copper"},
                                  {"executionSide", "Top"},
                                  {"machiningEnabled", true},
                                  {"parameters", QJsonObject{{"depth", 0.1}}}});
    EXPECT_TRUE(strategy.machiningEnabled);
    EXPECT_EQ(strategy.parameters["depth"], QJsonValue(0.1));

    // Has a mesh id and no graphics id, which is enough for a feature to count as referenced.
    const QJsonObject meshRef{{"meshUuids", QJsonArray{"h"}}};
    const QJsonArray threeHoles{meshRef, meshRef, meshRef};
    const QJsonObject validFeature{
        {"featureType", "RoundHole"}, {"featureSizeMm", 0.8}, {"objectReference", meshRef}};
    // This and the next two each break one condition of a valid feature: a size above 0, a
    // reference, and a known type in its exact spelling.
    QJsonObject zeroSize = validFeature;
    zeroSize["featureSizeMm"] = 0;
    QJsonObject noReference = validFeature;
    noReference.remove("objectReference");
    QJsonObject unknownType = validFeature;
    unknownType["featureType"] = "slot";
    // Invalid features are dropped one by one and the group lives on with the rest. The older form
    // lists references and diameters separately: with one diameter each of the three holes gets
    // it, with two there is no telling which hole has which, so no feature is made. A type that is
    // not recognised gives none either.
    const struct
    {
        const char* name;
        QJsonObject stored;
        int features;
        PCBDrillFeatureType type;
        bool machined;
    } groups[] = {
        {"two valid, three not",
         {{"features", QJsonArray{validFeature, zeroSize, validFeature, noReference, unknownType}},
          {"executionSide", "Bottom"},
          {"nominalToolDiameterMm", 0.8},
          {"machiningEnabled", true}},
         2,
         PCBDrillFeatureType::RoundHole,
         true},
        {"older form, one diameter",
         {{"holeDiametersMm", QJsonArray{0.9}},
          {"holeReferences", threeHoles},
          {"executionSide", "Bottom"},
          {"machiningEnabled", true}},
         3,
         PCBDrillFeatureType::RoundHole,
         false},
        {"older form, two diameters",
         {{"holeDiametersMm", QJsonArray{0.9, 1.0}},
          {"holeReferences", threeHoles},
          {"nominalToolDiameterMm", 0.9},
          {"executionSide", "Bottom"},
          {"machiningEnabled", true}},
         0,
         PCBDrillFeatureType::RoundHole,
         false},
        {"older form, lower-case slot",
         {{"featureType", "slot"},
          {"holeDiametersMm", QJsonArray{0.9}},
          {"holeReferences", threeHoles}},
         0,
         PCBDrillFeatureType::Unknown,
         false},
    };
    for (const auto& c : groups) {
        PCBDrillGroupInfo group;
        group.fromJson(c.stored);
        EXPECT_EQ(group.features.size(), c.features) << c.name;
        EXPECT_EQ(group.featureType, c.type) << c.name;
        EXPECT_EQ(group.machiningEnabled, c.machined) << c.name;
        for (const PCBDrillFeatureInfo& feature : group.features)
            EXPECT_TRUE(feature.isValid()) << c.name;
    }
    // Reads the second row again to look at the features made from the older form.
    PCBDrillGroupInfo older;
    older.fromJson(groups[1].stored);
    // The single stored 0.9 reaches the last hole too, and each feature keeps its own reference.
    EXPECT_EQ(older.features[2].featureSizeMm, 0.9);
    EXPECT_EQ(older.features[2].objectReference.meshUuids, QStringList{"h"});
    // The row stores no nominal tool diameter, and the reader does not derive one from the 0.9 mm
    // holes. The table expects the group's machining to be off.
    EXPECT_EQ(older.nominalToolDiameterMm, -1.0);
}

TEST(PcbModelJson, PartDefaultsSchemaVersionsAndReadOnlyMode)
{
    SchemeInfoPCB part;
    EXPECT_EQ(part.strCurrentWizardPageId, "setup");
    EXPECT_TRUE(part.outlineSupportEnabled);
    EXPECT_EQ(part.topFace.side, PCBExecutionSide::Top);
    EXPECT_EQ(part.bottomFace.side, PCBExecutionSide::Bottom);
    SchemeInfoPCB fromEmpty;
    // Set to something other than the default, so the comparison below shows that reading an empty
    // object resets the part and does not merge into it.
    fromEmpty.strCurrentWizardPageId = "strategy_top";
    fromEmpty.fromJson(QJsonObject());
    EXPECT_EQ(fromEmpty, SchemeInfoPCB());
    // Reading nothing must not cost the writer any key.
    EXPECT_EQ(fromEmpty.toJson().keys(), SchemeInfoPCB().toJson().keys());

    // Versions below 1, fractions and texts all read as version 1, and none of them locks the
    // part.
    const struct
    {
        QJsonValue version;
        int read;
    } older[] = {{0, 1}, {-3, 1}, {1.5, 1}, {"1", 1}, {1, 1}};
    for (const auto& v : older) {
        SchemeInfoPCB read;
        read.fromJson(QJsonObject{{"schemaVersion", v.version},
                                  {"boardMode", "DoubleSided"},
                                  {"outlineSupportEnabled", false},
                                  {"currentWizardPageId", ""}});
        // The version comes out as 1 whatever was stored, and the other fields of the same object
        // are still taken over. The empty page id falls back to the first page, "setup".
        EXPECT_EQ(read.schemaVersion, v.read);
        EXPECT_FALSE(read.bReadOnly);
        EXPECT_EQ(read.boardMode, PCBBoardMode::DoubleSided); // the rest is read
        EXPECT_FALSE(read.outlineSupportEnabled);
        EXPECT_EQ(read.strCurrentWizardPageId, "setup");
    }

    // Version 2 is above the one this code reads. The object also has a key unknown here, which
    // would be lost if the part were written from its own fields.
    const QJsonObject newer{{"schemaVersion", 2},
                            {"boardMode", "SingleTop"},
                            {"sources", QJsonArray{QJsonObject{{"sourceId", "s"}}}},
                            {"somethingNew", QJsonObject{{"a", 1}}}};
    SchemeInfoPCB locked;
    locked.fromJson(newer);
    EXPECT_TRUE(locked.bReadOnly);
    EXPECT_EQ(locked.schemaVersion, 2);
    // None of the content is taken over, not even fields this version knows, since their meaning
    // may have changed.
    EXPECT_EQ(locked.boardMode, PCBBoardMode::Unknown);
    EXPECT_TRUE(locked.sources.isEmpty());
    // The writer hands back the stored object unchanged, so opening and saving a newer project
    // loses nothing.
    EXPECT_EQ(locked.toJson(), newer);
    // A copy must carry the retained object with it, or saving the copy would write an empty part.
    const SchemeInfoPCB copy = locked;
    EXPECT_EQ(copy.toJson(), newer);
    // A reset drops the retained object and the lock, so the part can be used for a new project.
    locked.reset();
    EXPECT_FALSE(locked.bReadOnly);
    EXPECT_EQ(locked, SchemeInfoPCB());

    SchemeInfoPCB mixed;
    // Elements of the wrong type are left out of the list, the top face stays Top against its
    // stored side, and a page id that is a number reads as "setup".
    mixed.fromJson(QJsonObject{{"sources", QJsonArray{1, "two", QJsonObject{{"sourceId", "s"}}}},
                               {"topFace", QJsonObject{{"side", "Bottom"}}},
                               {"currentWizardPageId", 5}});
    ASSERT_EQ(mixed.sources.size(), 1);
    EXPECT_EQ(mixed.sources[0].sourceId, "s");
    EXPECT_EQ(mixed.topFace.side, PCBExecutionSide::Top);
    EXPECT_EQ(mixed.strCurrentWizardPageId, "setup");
}

TEST(PcbModelJson, WritingThenReadingIsStable)
{
    SchemeInfoPCB part;
    part.boardMode = PCBBoardMode::DoubleSided;
    part.outlineSourceSide = PCBExecutionSide::Bottom;
    part.outlineSupportEnabled = false;
    part.strCurrentWizardPageId = "alignment_bottom";

    // Filled with values other than the defaults, since a field the writer or reader forgot would
    // go unnoticed if it held its default.
    PCBSourceRecord copper;
    copper.sourceId = "0d5b2a44-1f7e-4c55-9a8e-5b3c1e7f0a11";
    copper.strSourceKind = "Gerber";
    copper.originalFileName = "board-top.gtl";
    copper.sourceSide = PCBSourceSide::Top;
    copper.executionSide = PCBExecutionSide::Top;
    copper.layerType = PCBLayerType::Copper;
    copper.classificationSource = PCBClassificationSource::FileName;
    // Layer type, side and the Ready status set around this line are what the reader requires to
    // leave the flag on.
    copper.machiningEnabled = true;
    copper.strMappingState = "AutoClassified";
    copper.mappingReason = "Recognized from the file extension or file name.";
    copper.strPlating = "Plated";
    copper.executionRuleVersion = 3;
    copper.objectReference = referenceTo(5, {"m-1", "m-2"}, PCBReferenceState::Valid);
    // One reference is Valid and one NeedsRemap, because only the first changes its state on
    // reading.
    copper.importedLayers = {{"basic", referenceTo(5, {"m-1"}, PCBReferenceState::Valid)},
                             {"pad", referenceTo(6, {"m-2"}, PCBReferenceState::NeedsRemap)}};
    // Invalid but with a mesh id, so it names something: it is written, and its state comes back
    // as it was.
    copper.sharedBottomObjectReference = referenceTo(-1, {"b-1"}, PCBReferenceState::Invalid);
    copper.importContentSha256 = "ab12";
    copper.status = PCBParseStatus::Ready;
    copper.capabilityVersion = "legacy-import-v1";
    // The second source is a bare default record, which takes the reader's corrections through the
    // round trip.
    part.sources = {copper, PCBSourceRecord()};

    // State and matrix have to agree: a translation of 12.5 under Unconfigured would be refused on
    // reading and replaced by the identity.
    part.topFace.placementTransform.state = PCBTransformState::Configured;
    part.topFace.placementTransform.matrix[12] = 12.5;
    part.bottomFace.alignmentState = PCBAlignmentState::Confirmed;
    part.bottomFace.manualMirrorApplied = true;
    part.registrationPins.enabled = true;
    part.registrationPins.diameterMm = 3.175;
    part.registrationPins.strLayoutMode = "HorizontalStockMirror";
    PCBPointInfo pin;
    pin.pointId = "registration-pin-left";
    pin.x = -4.5;
    pin.geometryReference = referenceTo(9, {}, PCBReferenceState::Valid);
    part.registrationPins.positions = {pin};
    // Given an execution side, a known mode and a reference, so the reader has no cause to
    // withdraw the machining. The reference is already Unresolved and needs no adjustment in the
    // expected value.
    PCBOutlineFallbackState outline;
    outline.side = PCBExecutionSide::Top;
    outline.executionSide = PCBExecutionSide::Top;
    outline.enabled = true;
    outline.contourMode = PCBOutlineFallbackMode::SingleLine;
    outline.objectReferences = {referenceTo(1, {}, PCBReferenceState::Unresolved)};
    outline.machiningEnabled = true;
    part.outlineFallbacks = {outline};
    PCBLayerStrategyInfo strategy;
    strategy.layerType = PCBLayerType::Copper;
    strategy.executionSide = PCBExecutionSide::Top;
    strategy.machiningEnabled = true;
    strategy.sourceIds = QStringList{copper.sourceId};
    strategy.parameters = QJsonObject{{"passes", 2}};
    part.layerStrategies = {strategy};
    PCBDrillGroupInfo group;
    group.executionSide = PCBExecutionSide::Bottom;
    // Side, nominal diameter and one valid feature are all set, so the group's machining flag
    // survives the reading.
    group.nominalToolDiameterMm = 0.8;
    group.machiningEnabled = true;
    group.features = {
        {PCBDrillFeatureType::RoundHole, 0.8, referenceTo(-1, {"h-1"}, PCBReferenceState::Valid)}};
    part.drillGroups = {group};

    // Valid references come back Unresolved; the default source gains the
    // machining note; everything else is the same.
    SchemeInfoPCB read;
    read.fromJson(part.toJson());
    SchemeInfoPCB expected = part;
    // Both sources go through the same rule: the copper source names graphics 5 and becomes
    // Unresolved, the default one names nothing and becomes Missing.
    for (PCBSourceRecord& source : expected.sources) {
        source.objectReference.referenceState = source.objectReference.hasReference()
                                                    ? PCBReferenceState::Unresolved
                                                    : PCBReferenceState::Missing;
    }
    // Only the basic layer is adjusted; the pad layer keeps its NeedsRemap.
    expected.sources[0].importedLayers[0].objectReference.referenceState =
        PCBReferenceState::Unresolved;
    // The default record was never switched on for machining, yet it gets the note, because its
    // type, side and status would not allow it.
    expected.sources[1].mappingReason = "Source state requires validation before machining.";
    expected.registrationPins.positions[0].geometryReference.referenceState =
        PCBReferenceState::Unresolved;
    expected.drillGroups[0].features[0].objectReference.referenceState =
        PCBReferenceState::Unresolved;
    EXPECT_EQ(read, expected);
    // Compares the keys only, since the values differ in the reference states corrected above.
    EXPECT_EQ(read.toJson().keys(), part.toJson().keys());

    // From then on, writing and reading changes nothing.
    SchemeInfoPCB again;
    // Starts from what was read, where the corrections are already made. A difference here would
    // mean that a project changes each time it is opened and saved.
    again.fromJson(read.toJson());
    EXPECT_EQ(again, read);
    EXPECT_EQ(again.toJson(), read.toJson());
}

TEST(PcbModelJson, WritersEmitTheKeysOfTheirTables)
{
    const QJsonObject part = SchemeInfoPCB().toJson();
    for (const char* key :
         {"schemaVersion", "boardMode", "outlineSourceSide", "outlineSupportEnabled", "sources",
          "topFace", "bottomFace", "registrationPins", "outlineFallbacks", "layerStrategies",
          "drillGroups", "currentWizardPageId"})
        EXPECT_TRUE(part.contains(key)) << key;
    // Together with the twelve names checked above, the count rules out any further key. A new
    // field has to be added in both places.
    EXPECT_EQ(part.size(), 12);
    EXPECT_EQ(part["topFace"].toObject()["side"], QJsonValue("Top"));
    EXPECT_EQ(part["currentWizardPageId"], QJsonValue("setup"));
    // The message is left out of the stored form, which fits the reader clearing it.
    EXPECT_FALSE(part["registrationPins"].toObject().contains("layoutMessage"));
    EXPECT_EQ(part["registrationPins"].toObject()["layoutMode"], QJsonValue("Unspecified"));

    const QJsonObject source = PCBSourceRecord().toJson();
    EXPECT_EQ(source["mappingState"], QJsonValue("Unclassified"));
    // QJsonObject returns its keys sorted, so this list is alphabetical and does not show the
    // order in the writer.
    EXPECT_EQ(source["parserState"].toObject().keys(),
              (QStringList{"capabilityVersion", "reason", "status", "unsupportedConstructs",
                           "usesRelativeCoordinates"}));
    EXPECT_EQ(source["mechanicalAttributes"].toObject().size(), 8);
    EXPECT_EQ(PCBLayerStrategyInfo().toJson()["processType"], QJsonValue("Unspecified"));
    EXPECT_EQ(PCBOutlineFallbackState().toJson()["independentLayerState"], QJsonValue("Unknown"));
    // A group is for round holes unless told otherwise, which is why the older form without a
    // featureType reads as round holes.
    EXPECT_EQ(PCBDrillGroupInfo().toJson()["featureType"], QJsonValue("RoundHole"));
}
