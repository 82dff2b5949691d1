// The camera calibration of workpiece recognition, read from two documents
// or two files and checked group by group, and the recognition routine
// that this program answers with "unavailable".
#include "ui/jobsetup/MachineRecognitionCalibrationReader.h"
#include "ui/jobsetup/MachineWorkpieceDetection.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

// A failed read is told apart by its text alone, so these constants must match the reader's
// messages letter for letter. The tests build one valid pair of documents, spoil a detail at a
// time and compare the message. Where two things are wrong at once the order of the checks
// decides: versions come before geometry, and geometry before image size.
const QString kMixedCalibration =
    "Supply two calibration JSON files or two complete JSON documents, without mixing them.";
const QString kUnsupportedCalibration = "Unsupported, invalid or demonstration calibration JSON.";
const QString kCalibrationGeometry =
    "Invalid calibration matrices, capture orientation or baseline.";
const QString kCalibrationImageSize = "Invalid calibration image size.";
// For a capture list with a bad entry: a wrong or repeated id, a position that does not fit its
// id, a y that is no number, or an entry that is no object.
const QString kCalibrationCaptures = "Invalid calibrated capture positions.";
// For fewer than two captures, no capture list at all, or two positions that lie too close
// together.
const QString kCalibrationDistinct = "Calibration must contain two distinct capture positions.";

// Matrices travel as one flat JSON array in row order, so element 4 of a 3 by 3 matrix is its
// centre. The length is not checked here, which lets the cases below build arrays that are too
// short or too long.
QJsonArray matrix(std::vector<double> values)
{
    QJsonArray array;
    for (double v : values)
        array.append(v);
    return array;
}

QJsonArray identity()
{
    return matrix({1, 0, 0, 0, 1, 0, 0, 0, 1});
}

// A camera document that passes all the checks. It is built anew on each call, so a case can edit
// its copy without touching the next one.
QJsonObject camera()
{
    return {{"schema_version", 1},
            {"demo_only", false},
            {"hmirror", 0},
            {"vflip", 1},
            {"K", matrix({1200, 0, 800, 0, 1200, 600, 0, 0, 1})},
            {"D", matrix({0.1, -0.02, 0, 0, 0.001})},
            {"image_width_px", 1600},
            {"image_height_px", 1200}};
}

// Position and id belong together: the reader wants "view0" with id 0 and "view1" with id 1. The
// caller can break that pairing on purpose.
QJsonObject capture(int id, double y, const QString& position)
{
    return {{"capture_id", id}, {"actual_table_y_mm", y}, {"position", position}};
}

// The matching parameter document, also valid as it stands. Its baseline of 30 equals the distance
// between the captures at -70 and -100, but the reader does not compare the two: a later case
// moves a capture to -75, keeps 30 and still passes.
QJsonObject parameters()
{
    return {{"schema_version", 1},
            {"param_version", 4},
            {"valid", true},
            {"demo_only", false},
            {"measured_baseline_mm", 30.0},
            {"generation", 3},
            {"homography_view0", identity()},
            {"homography_view1", matrix({2, 0, 1, 0, 2, 1, 0, 0, 1})},
            {"machine_xy_matrix", matrix({0, -1, 5, 1, 0, 7, 0, 0, 1})},
            {"captures", QJsonArray{capture(0, -70, "view0"), capture(1, -100, "view1")}}};
}

QByteArray bytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

// The paths stay empty, which makes this a pure request by documents. Tests that set a path on top
// of it get a mixed one.
MachineRecognitionRequest documents(const QJsonObject& cameraDoc, const QJsonObject& paramDoc)
{
    MachineRecognitionRequest request;
    request.firstCalibrationJson = bytes(cameraDoc);
    request.secondCalibrationJson = bytes(paramDoc);
    return request;
}

// The calibration a failed read must leave alone.
MachineRecognitionCalibration untouched()
{
    // Numbers that occur in none of the documents, so a field written before the failure shows up
    // at once.
    return {7, 8, 9.0, 10.0};
}

void expectUntouched(const MachineRecognitionCalibration& c)
{
    EXPECT_EQ(c.imageWidth, 7);
    EXPECT_EQ(c.imageHeight, 8);
    EXPECT_EQ(c.view0TableY, 9.0);
    EXPECT_EQ(c.view1TableY, 10.0);
}

// Runs a read that must fail and returns its message. The result starts with marker values and
// must keep them: a failure may not leave a half-filled calibration behind.
QString failureOf(const MachineRecognitionRequest& request)
{
    MachineRecognitionCalibration calibration = untouched();
    // The preset text makes sure the message comes from the reader. Had it written nothing,
    // "stale" would come back and match no expected text.
    QString error = "stale";
    EXPECT_FALSE(readMachineRecognitionCalibration(request, &calibration, &error));
    expectUntouched(calibration);
    return error;
}

using Edit = std::function<void(QJsonObject& camera, QJsonObject& parameters)>;
// One change to the valid pair and what the reader should say about it.
struct EditCase
{
    const char* name;
    Edit edit;
    // Empty when the edited pair must still be accepted; expectEdits chooses the branch by this.
    QString error;
};

// Applies one edit per case to fresh documents, so no case sees another's change. The case name
// goes into the failure output, because all cases share the same source line.
void expectEdits(const std::vector<EditCase>& cases)
{
    for (const EditCase& c : cases) {
        QJsonObject cam = camera();
        QJsonObject par = parameters();
        c.edit(cam, par);
        const MachineRecognitionRequest request = documents(cam, par);
        // Accepted cases must also leave the message empty, while refused ones go through
        // failureOf and so prove that the result stays untouched.
        if (c.error.isEmpty()) {
            MachineRecognitionCalibration calibration;
            QString error;
            EXPECT_TRUE(readMachineRecognitionCalibration(request, &calibration, &error)) << c.name;
            EXPECT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
        } else {
            EXPECT_EQ(failureOf(request), c.error) << c.name;
        }
    }
}

TEST(RecognitionCalibration, TwoDocumentsGiveTheImageSizeAndCapturePositions)
{
    MachineRecognitionCalibration calibration;
    // A successful read has to clear an old message, or a caller showing the text would report a
    // past failure.
    QString error = "stale";
    ASSERT_TRUE(
        readMachineRecognitionCalibration(documents(camera(), parameters()), &calibration, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(calibration.imageWidth, 1600);
    EXPECT_EQ(calibration.imageHeight, 1200);
    EXPECT_EQ(calibration.view0TableY, -70.0);
    EXPECT_EQ(calibration.view1TableY, -100.0);
    // The error text is optional.
    EXPECT_TRUE(readMachineRecognitionCalibration(documents(camera(), parameters()), &calibration,
                                                  nullptr));
}

// The request must name two paths and no documents, or two documents and no paths; all else ends
// with the same message.
TEST(RecognitionCalibration, TwoFilesOrTwoDocumentsNeverMixed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cameraPath = dir.filePath("camera.json");
    const QString paramPath = dir.filePath("parameters.json");
    for (const auto& [path, object] :
         {std::pair{cameraPath, camera()}, std::pair{paramPath, parameters()}}) {
        // The file object lives for one round of the loop. Its destructor closes the file and
        // flushes the data, which has to happen before the reader opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes(object));
    }
    MachineRecognitionRequest files;
    files.firstCalibrationPath = cameraPath;
    files.secondCalibrationPath = paramPath;
    MachineRecognitionCalibration calibration;
    ASSERT_TRUE(readMachineRecognitionCalibration(files, &calibration, nullptr));
    EXPECT_EQ(calibration.view1TableY, -100.0);

    using RequestEdit = std::function<void(MachineRecognitionRequest&)>;
    // Each edit starts from two complete documents. They cover a path added to a full pair, one
    // document taken away, one document with one path in both arrangements, two paths beside a
    // leftover document, and an entirely empty request.
    const std::vector<RequestEdit> mixed = {
        [&](MachineRecognitionRequest& r) { r.firstCalibrationPath = cameraPath; },
        [&](MachineRecognitionRequest& r) { r.secondCalibrationPath = paramPath; },
        [](MachineRecognitionRequest& r) { r.secondCalibrationJson.clear(); },
        [&](MachineRecognitionRequest& r) {
            r.secondCalibrationJson.clear();
            r.secondCalibrationPath = paramPath;
        },
        [&](MachineRecognitionRequest& r) {
            r.firstCalibrationJson.clear();
            r.firstCalibrationPath = cameraPath;
        },
        [&](MachineRecognitionRequest& r) {
            r.firstCalibrationJson.clear();
            r.firstCalibrationPath = cameraPath;
            // Both paths are now set and would do by themselves, but the second document is still
            // there, so the request is refused and neither source is preferred.
            r.secondCalibrationPath = paramPath;
        },
        [](MachineRecognitionRequest& r) { r = MachineRecognitionRequest(); },
    };
    for (size_t i = 0; i < mixed.size(); ++i) {
        MachineRecognitionRequest request = documents(camera(), parameters());
        mixed[i](request);
        EXPECT_EQ(failureOf(request), kMixedCalibration) << "case " << i;
    }
    // No place for the result is a call that cannot succeed.
    QString error;
    // The same two files were read successfully above, so the null result is the sole cause. It is
    // answered with the mixing message and must not be written through.
    EXPECT_FALSE(readMachineRecognitionCalibration(files, nullptr, &error));
    EXPECT_EQ(error, kMixedCalibration);
}

TEST(RecognitionCalibration, UnreadableOrUnparsableDocuments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MachineRecognitionRequest request;
    request.firstCalibrationPath = dir.filePath("missing.json");
    request.secondCalibrationPath = dir.filePath("other.json");
    // Neither file exists; the message names the first, so the paths are tried in order.
    EXPECT_EQ(failureOf(request), "Cannot read calibration JSON: " + request.firstCalibrationPath);

    const QString broken = dir.filePath("broken.json");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"schema_version\": ");
    // Without closing, the text could still sit in the buffer and the reader would find an empty
    // file.
    file.close();
    request.firstCalibrationPath = broken;
    EXPECT_EQ(failureOf(request), "Invalid calibration JSON: " + broken);

    // Documents without a path name the parser's complaint instead.
    MachineRecognitionRequest given = documents(camera(), parameters());
    // The misspelt literal makes this a syntax error in the second document, after the first has
    // parsed.
    given.secondCalibrationJson = "{\"valid\": tru}";
    const QString parseError = failureOf(given);
    EXPECT_TRUE(parseError.startsWith("Invalid calibration JSON: ")) << parseError.toStdString();
    // Something has to follow the prefix, since there is no path to tell the user what went wrong.
    EXPECT_GT(parseError.size(), QString("Invalid calibration JSON: ").size());
    // A top level that is no object.
    given.secondCalibrationJson = "[1, 2]";
    EXPECT_TRUE(failureOf(given).startsWith("Invalid calibration JSON: "));
}

// The size limit is inclusive: a file of exactly the bound is read, one byte more is refused.
TEST(RecognitionCalibration, AFileOverSixteenMebibytesIsNotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Valid documents padded with spaces to the bound and one byte past it.
    auto padded = [&](const QString& name, const QJsonObject& object, qint64 size) {
        QByteArray data = bytes(object);
        // JSON allows white space after the top-level value, so the padding changes the size and
        // not the content. A refusal can then come only from the length.
        data.append(QByteArray(int(size - data.size()), ' '));
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        // The file is closed when the lambda returns, so its full size is on disk before the
        // reader looks.
        return file.fileName();
    };
    const qint64 bound = kMaxMachineRecognitionCalibrationBytes;
    // Pins the constant to 16777216 bytes; the two cases below are built from it and would follow
    // a changed bound without noticing.
    EXPECT_EQ(bound, 16 * 1024 * 1024);
    MachineRecognitionRequest request;
    request.firstCalibrationPath = padded("camera.json", camera(), bound);
    request.secondCalibrationPath = padded("parameters.json", parameters(), bound + 1);
    // An oversized file is reported like one that cannot be opened, not as bad JSON.
    EXPECT_EQ(failureOf(request), "Cannot read calibration JSON: " + request.secondCalibrationPath);

    // Opening for writing truncates the earlier file of the same name, so the extra byte is gone.
    request.secondCalibrationPath = padded("parameters.json", parameters(), bound);
    MachineRecognitionCalibration calibration;
    QString error;
    EXPECT_TRUE(readMachineRecognitionCalibration(request, &calibration, &error))
        << error.toStdString();
}

TEST(RecognitionCalibration, VersionsAndPurpose)
{
    // Types are strict: 0 is not false, 1 is not true, and "1" is not a version number. A flag
    // that is absent counts as a refusal, so demo_only has to be present and false. 1.0 passes
    // because JSON has one number type and the value is whole, while 1.5 does not.
    expectEdits({
        {"camera demo_only missing", [](QJsonObject& c, QJsonObject&) { c.remove("demo_only"); },
         kUnsupportedCalibration},
        {"camera demo_only 0", [](QJsonObject& c, QJsonObject&) { c["demo_only"] = 0; },
         kUnsupportedCalibration},
        {"camera demo_only true", [](QJsonObject& c, QJsonObject&) { c["demo_only"] = true; },
         kUnsupportedCalibration},
        {"parameters demo_only text",
         [](QJsonObject&, QJsonObject& p) { p["demo_only"] = "false"; }, kUnsupportedCalibration},
        {"camera schema 2", [](QJsonObject& c, QJsonObject&) { c["schema_version"] = 2; },
         kUnsupportedCalibration},
        {"camera schema 1.5", [](QJsonObject& c, QJsonObject&) { c["schema_version"] = 1.5; },
         kUnsupportedCalibration},
        {"camera schema text", [](QJsonObject& c, QJsonObject&) { c["schema_version"] = "1"; },
         kUnsupportedCalibration},
        {"parameters schema missing",
         [](QJsonObject&, QJsonObject& p) { p.remove("schema_version"); }, kUnsupportedCalibration},
        {"param_version 3", [](QJsonObject&, QJsonObject& p) { p["param_version"] = 3; },
         kUnsupportedCalibration},
        {"valid false", [](QJsonObject&, QJsonObject& p) { p["valid"] = false; },
         kUnsupportedCalibration},
        {"valid 1", [](QJsonObject&, QJsonObject& p) { p["valid"] = 1; }, kUnsupportedCalibration},
        {"schema 1.0 is an integer",
         [](QJsonObject& c, QJsonObject&) { c["schema_version"] = 1.0; },
         {}},
        // A versions miss is found before a geometry miss.
        {"both",
         [](QJsonObject& c, QJsonObject& p) {
             // The mirror value alone would give the geometry message; with "valid" false as well,
             // the version message must win.
             c["hmirror"] = 2;
             p["valid"] = false;
         },
         kUnsupportedCalibration},
    });
}

TEST(RecognitionCalibration, MatricesOrientationAndBaseline)
{
    // Orientation flags are the numbers 0 or 1, matrices need the right length, numeric elements
    // and a usable determinant, the baseline must be above zero, and the generation may be zero
    // but not negative.
    expectEdits({
        {"hmirror 2", [](QJsonObject& c, QJsonObject&) { c["hmirror"] = 2; }, kCalibrationGeometry},
        {"hmirror missing", [](QJsonObject& c, QJsonObject&) { c.remove("hmirror"); },
         kCalibrationGeometry},
        {"vflip -1", [](QJsonObject& c, QJsonObject&) { c["vflip"] = -1; }, kCalibrationGeometry},
        {"vflip true", [](QJsonObject& c, QJsonObject&) { c["vflip"] = true; },
         kCalibrationGeometry},
        {"K zeros",
         [](QJsonObject& c, QJsonObject&) {
             c["K"] = matrix({0, 0, 0, 0, 0, 0, 0, 0, 0});
         },
         kCalibrationGeometry},
        {"K singular",
         [](QJsonObject& c, QJsonObject&) {
             // The second row is twice the first, so the determinant is 0 and the matrix cannot be
             // inverted, though no row is empty.
             c["K"] = matrix({1, 2, 3, 2, 4, 6, 0, 0, 1});
         },
         kCalibrationGeometry},
        {"K eight",
         [](QJsonObject& c, QJsonObject&) {
             c["K"] = matrix({1, 0, 0, 0, 1, 0, 0, 0});
         },
         kCalibrationGeometry},
        {"K text element",
         [](QJsonObject& c, QJsonObject&) {
             QJsonArray k = identity();
             // A numeric string is not converted, even when it spells the very value that belongs
             // in this place.
             k[4] = "1";
             c["K"] = k;
         },
         kCalibrationGeometry},
        {"K null element",
         [](QJsonObject& c, QJsonObject&) {
             QJsonArray k = identity();
             // A default QJsonValue is null. The array keeps its nine elements, so a length check
             // alone would let it through.
             k[8] = QJsonValue();
             c["K"] = k;
         },
         kCalibrationGeometry},
        {"D four",
         [](QJsonObject& c, QJsonObject&) {
             // Five distortion coefficients are required; this case and the next stand just below
             // and just above that count.
             c["D"] = matrix({0, 0, 0, 0});
         },
         kCalibrationGeometry},
        {"D six",
         [](QJsonObject& c, QJsonObject&) {
             c["D"] = matrix({0, 0, 0, 0, 0, 0});
         },
         kCalibrationGeometry},
        {"D zeros",
         [](QJsonObject& c, QJsonObject&) {
             // All zeros means a lens without distortion, which is valid here, unlike the zero
             // matrix for K.
             c["D"] = matrix({0, 0, 0, 0, 0});
         },
         {}},
        {"homography0 singular",
         [](QJsonObject&, QJsonObject& p) {
             // The first two rows are equal, so the determinant is 0.
             p["homography_view0"] = matrix({1, 1, 0, 1, 1, 0, 0, 0, 1});
         },
         kCalibrationGeometry},
        {"homography1 missing", [](QJsonObject&, QJsonObject& p) { p.remove("homography_view1"); },
         kCalibrationGeometry},
        {"machine matrix tiny",
         [](QJsonObject&, QJsonObject& p) {
             // This one could be inverted on paper, but its determinant is 1e-5 cubed, or 1e-15.
             // It is refused as too close to singular, so the check is not a plain comparison with
             // zero.
             p["machine_xy_matrix"] = matrix({1e-5, 0, 0, 0, 1e-5, 0, 0, 0, 1e-5});
         },
         kCalibrationGeometry},
        {"baseline 0", [](QJsonObject&, QJsonObject& p) { p["measured_baseline_mm"] = 0; },
         kCalibrationGeometry},
        {"baseline negative", [](QJsonObject&, QJsonObject& p) { p["measured_baseline_mm"] = -3; },
         kCalibrationGeometry},
        {"baseline missing", [](QJsonObject&, QJsonObject& p) { p.remove("measured_baseline_mm"); },
         kCalibrationGeometry},
        {"baseline text", [](QJsonObject&, QJsonObject& p) { p["measured_baseline_mm"] = "30"; },
         kCalibrationGeometry},
        {"generation -1", [](QJsonObject&, QJsonObject& p) { p["generation"] = -1; },
         kCalibrationGeometry},
        {"generation missing", [](QJsonObject&, QJsonObject& p) { p.remove("generation"); },
         kCalibrationGeometry},
        {"generation 0", [](QJsonObject&, QJsonObject& p) { p["generation"] = 0; }, {}},
        // Geometry is checked before the image size.
        {"both",
         [](QJsonObject& c, QJsonObject&) {
             c["D"] = matrix({0});
             c["image_width_px"] = 0;
         },
         kCalibrationGeometry},
    });
}

TEST(RecognitionCalibration, ImageSizeUpToTwentyMillionPixels)
{
    auto size = [](QJsonValue width, QJsonValue height) {
        // Width and height are captured by value, because the edit runs after this call has
        // returned and its parameters are gone.
        return [width, height](QJsonObject& c, QJsonObject&) {
            c["image_width_px"] = width;
            c["image_height_px"] = height;
        };
    };
    // 5000 x 4000 is exactly 20000000 and passes; 5001 x 4000 is 20004000 and fails. 4.0e15
    // squared is 1.6e31, far beyond a 64-bit integer, so a product that wrapped around could look
    // small enough; it must be refused all the same. Both sides have to be whole and at least 1.
    expectEdits({
        {"5000 x 4000", size(5000, 4000), {}},
        {"5001 x 4000", size(5001, 4000), kCalibrationImageSize},
        {"1 x 1", size(1, 1), {}},
        {"width 0", size(0, 4000), kCalibrationImageSize},
        {"height -1", size(100, -1), kCalibrationImageSize},
        {"width 1.5", size(1.5, 100), kCalibrationImageSize},
        {"huge, no overflow", size(4.0e15, 4.0e15), kCalibrationImageSize},
        {"huge width", size(9.0e15, 1), kCalibrationImageSize},
        {"height missing", [](QJsonObject& c, QJsonObject&) { c.remove("image_height_px"); },
         kCalibrationImageSize},
    });
}

TEST(RecognitionCalibration, TwoDistinctCapturePositions)
{
    auto captures = [](QJsonArray list) {
        // Replaces the whole list, so each case shows all the entries the reader gets to see.
        return [list](QJsonObject&, QJsonObject& p) { p["captures"] = list; };
    };
    // Positions 2 apart are too close and 5 apart are enough, so the limit lies between them. A
    // third entry that repeats id 1 is reported as a bad capture, whereas a single entry or an
    // empty list falls under the message about two distinct positions. Swapped entries are fine.
    expectEdits({
        {"ids 0 and 0", captures({capture(0, -70, "view0"), capture(0, -100, "view0")}),
         kCalibrationCaptures},
        {"id 2", captures({capture(0, -70, "view0"), capture(2, -100, "view2")}),
         kCalibrationCaptures},
        {"position of the other", captures({capture(0, -70, "view1"), capture(1, -100, "view1")}),
         kCalibrationCaptures},
        {"no position",
         captures({QJsonObject{{"capture_id", 0}, {"actual_table_y_mm", -70}},
                   capture(1, -100, "view1")}),
         kCalibrationCaptures},
        {"y text",
         captures({capture(0, -70, "view0"), QJsonObject{{"capture_id", 1},
                                                         {"actual_table_y_mm", "-100"},
                                                         {"position", "view1"}}}),
         kCalibrationCaptures},
        {"element no object", captures({capture(0, -70, "view0"), 1}), kCalibrationCaptures},
        {"three",
         captures({capture(0, -70, "view0"), capture(1, -100, "view1"), capture(1, -100, "view1")}),
         kCalibrationCaptures},
        {"-70 and -72", captures({capture(0, -70, "view0"), capture(1, -72, "view1")}),
         kCalibrationDistinct},
        {"-70 and -75", captures({capture(0, -70, "view0"), capture(1, -75, "view1")}), {}},
        {"ids swapped", captures({capture(1, -100, "view1"), capture(0, -70, "view0")}), {}},
        {"one", captures({capture(0, -70, "view0")}), kCalibrationDistinct},
        {"empty", captures({}), kCalibrationDistinct},
        {"missing", [](QJsonObject&, QJsonObject& p) { p.remove("captures"); },
         kCalibrationDistinct},
        {"no array", [](QJsonObject&, QJsonObject& p) { p["captures"] = 2; }, kCalibrationDistinct},
    });

    // The ids place the positions whatever their order.
    QJsonObject par = parameters();
    // The entry with id 1 comes first. Reading by index would give -75 for view 0 and -70 for view
    // 1, the reverse of what is expected.
    par["captures"] = QJsonArray{capture(1, -75, "view1"), capture(0, -70, "view0")};
    MachineRecognitionCalibration calibration;
    ASSERT_TRUE(readMachineRecognitionCalibration(documents(camera(), par), &calibration, nullptr));
    EXPECT_EQ(calibration.view0TableY, -70.0);
    EXPECT_EQ(calibration.view1TableY, -75.0);
}

// The routine gives one fixed answer whatever the request holds, and leaves the other result
// fields in their empty state.
TEST(RecognitionCalibration, RecognitionIsUnavailable)
{
    MachineRecognitionRequest full = documents(camera(), parameters());
    full.probeType = 3;
    // The pixels are never filled in, which does no harm because the answer does not depend on
    // them.
    full.firstFrame = QImage(16, 16, QImage::Format_RGB32);
    full.secondFrame = QImage(16, 16, QImage::Format_RGB32);
    // An empty request and a complete one must get the same answer, so callers cannot take the
    // status for a complaint about their input.
    for (const MachineRecognitionRequest& request : {MachineRecognitionRequest(), full}) {
        const MachineRecognitionResult result = detectMachineWorkpiece(request);
        EXPECT_EQ(result.status, 3);
        EXPECT_TRUE(result.image.isNull());
        // -1 stands for no frame, since 0 would be a valid index.
        EXPECT_EQ(result.frameIndex, -1);
        EXPECT_FALSE(result.frameFlagA);
        EXPECT_FALSE(result.frameFlagB);
        EXPECT_TRUE(result.points.isEmpty());
        EXPECT_TRUE(result.outlines.isEmpty());
        // The explanation goes into error alone; code that shows message gets nothing to display.
        EXPECT_TRUE(result.message.isEmpty());
        EXPECT_EQ(result.error, "Workpiece recognition is unavailable in this build.");
    }
}

} // namespace
