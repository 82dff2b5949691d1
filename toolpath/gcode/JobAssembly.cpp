/*
 * Builds job text in two ways: a four-axis operation's stored program is checked and passed on,
 * while other operations are written mesh by mesh through one generator. Both entry points test
 * for the four-axis class first, then reset a new generator and call appendOperation, which picks
 * the cutter and lets meshText choose the writer. Errors below them travel as exceptions and
 * become `Job::error`. Text grows in a local string and is moved into the job only at the end, so
 * a failure leaves `Job::text` empty.
 */
#include "toolpath/gcode/JobAssembly.h"

#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/JobHeader.h"
#include "toolpath/gcode/JobRecords.h"

#include "model/CutterChoice.h"
#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/PathType.h"
#include "model/Paths.h"
#include "model/RotationV4DPath.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/PlaneGeometry.h"
#include "toolpath/gcode/StoredProgramNumbers.h"

#include <QBuffer>
#include <QCoreApplication>

#include <limits>
#include <stdexcept>
#include <typeinfo>

namespace JobExport {

namespace {

bool isLaserKind(const Paths* path)
{
    // A null entry counts as not a laser, which lets assemble pass the list's last entry without
    // testing it.
    return path &&
           (path->getType() == PathType::LaserImage || path->getType() == PathType::LaserVector);
}

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The first operation whose class is exactly the four-axis one (a rotary V
// relief shares its kind number but not its class).
RotationV4DPath* findFourAxis(const QList<Paths*>& paths)
{
    // typeid on the dereferenced pointer compares the object's real class, so a derived or sibling
    // class does not match. The exact match is also what makes the static_cast valid.
    for (Paths* path : paths)
        if (path && typeid(*path) == typeid(RotationV4DPath))
            return static_cast<RotationV4DPath*>(path);
    return nullptr;
}

// The stored four-axis program as the job carries it, or the reason it
// cannot go to a machine (a number the writers would never print).
bool storedProgram(const QByteArray& program, std::string& text, QString& error)
{
    try {
        // A throw happens before the assignment, so on refusal `text` keeps what it held and only
        // `error` is filled.
        text = gcode::plainProgramNumbers(
            std::string(program.constData(), static_cast<std::size_t>(program.size())));
        return true;
    } catch (const std::invalid_argument& fault) {
        error = QCoreApplication::translate(
                    "JobExport",
                    "The stored 4-axis program cannot go to a machine: %1 Calculate the 4-axis "
                    "scheme again.")
                    .arg(QString::fromUtf8(fault.what()));
        return false;
    }
}

// The text of one toolpath mesh by the decision table of the kinds; an
// empty text for a mesh whose geometry does not fit its kind.
std::string meshText(GCodeGenerator& writer, Paths& path, const Tool* tool, Mesh& mesh, bool last,
                     bool preview, bool arcFitting, const Sources& sources)
{
    const PathType type = path.getType();
    if (type == PathType::LaserImage) {
        auto* plane = dynamic_cast<PlaneGeometry*>(mesh.geometry.get());
        auto* laser = dynamic_cast<LaserImagePath*>(&path);
        if (!plane || !laser)
            return std::string();
        // Without an `imageOf` callable the picture is a null image. The mirroring below swaps
        // rows top to bottom and leaves the columns in order.
        const QImage picture = sources.imageOf ? sources.imageOf(&mesh) : QImage();
        return writer.getGCode(plane, JobRecords::laserImage(*laser), picture.mirrored(false, true),
                               last);
    }
    auto* geometry = dynamic_cast<GCodeGeometry*>(mesh.geometry.get());
    if (!geometry)
        return std::string();
    if (type == PathType::LaserVector) {
        auto* laser = dynamic_cast<LaserVectorPath*>(&path);
        if (!laser)
            return std::string();
        const ContourParam record = JobRecords::laserVector(*laser);
        return arcFitting ? writer.getGCodeToArc(geometry, record, last)
                          : writer.getGCode(geometry, record, last);
    }

    // Dereferencing `tool` relies on appendOperation, which refuses a milling mesh without a
    // cutter before calling here. Laser kinds may come with a null tool, but they have all
    // returned above.
    const ContourParam record = JobRecords::milling(path, *tool, preview);
    switch (type) {
    case PathType::Relief3D:
    case PathType::Pocket3D:
        return arcFitting ? writer.getGCodeReliefToArc(geometry, record, last)
                          : writer.getGCodeRelief(geometry, record, last);
    case PathType::Rotation4D:
        return writer.getGCodeRotationVRelief(geometry, record, last);
    case PathType::RotationRelief:
        return writer.getGCodeForAaxis(geometry, record, last, sources.contentBox);
    case PathType::TangentialCut:
        return writer.getGCodeTangentialCut(geometry, record, last);
    default:
        // Only this branch looks at the mesh kind: for the remaining operation types, a mesh that
        // is not a toolpath adds no text.
        if (mesh.kind != MeshType::Toolpath)
            return std::string();
        return arcFitting ? writer.getGCodeToArc(geometry, record, last)
                          : writer.getGCode(geometry, record, last);
    }
}

void appendOperation(std::string& out, GCodeGenerator& writer, Paths& path, bool lastOperation,
                     bool preview, bool arcFitting, const Sources& sources)
{
    // A kind that computes nothing would stand in the job as an empty
    // toolpath, as if it had been machined.
    if (computesNoToolpath(path.getType()))
        throw std::invalid_argument("Operation \"" + utf8(path.getPathName()) +
                                    "\" is a V-carving, a kind that computes no toolpath: remove "
                                    "it from the list to export the others.");
    // Moves under a made-up cutter are no program for a machine.
    if (lacksCutter(path) && !path.getMapGcodeMeshesUuid().empty())
        throw std::invalid_argument("Operation \"" + utf8(path.getPathName()) +
                                    "\" has no cutter: choose one and generate it again.");
    const QList<Tool*> tools = path.getTools();
    const bool milling = !isLaserKind(&path);
    for (const auto& entry : path.getMapGcodeMeshesUuid()) {
        // The entry's key is the index of the cutter that made its meshes.
        const int key = entry.first;
        // With two cutters, keys 0 and 1 find one; key 2 or -1 gives null instead of reading
        // outside the list. Null is accepted for laser operations and refused below for milling.
        const Tool* tool = (key >= 0 && key < tools.size()) ? tools.at(key) : nullptr;
        const std::vector<std::string>& ids = entry.second;
        for (std::size_t j = 0; j < ids.size(); ++j) {
            Mesh* mesh = sources.findMesh ? sources.findMesh(ids[j]) : nullptr;
            if (!mesh)
                continue; // removed from the scene since it was made
            // Tested after the mesh lookup, so an entry whose meshes have all left the scene does
            // not stop the export even if its cutter is gone.
            if (milling && !tool)
                throw std::invalid_argument(
                    "The toolpath of operation \"" + utf8(path.getPathName()) +
                    "\" has no cutter for its entry " + std::to_string(key) + ".");
            const bool last = lastOperation && j + 1 == ids.size();
            try {
                // The append runs only once meshText has returned, so a mesh that throws adds
                // nothing. Text of earlier meshes stays in `out`, and the callers drop it when
                // they catch the error.
                out += meshText(writer, path, tool, *mesh, last, preview, arcFitting, sources);
            } catch (const std::exception& error) {
                throw std::invalid_argument("Operation \"" + utf8(path.getPathName()) +
                                            "\": " + error.what());
            }
        }
    }
}

// The writer state a job starts in: no tool, spindle, height or feed in
// force, out of laser mode, the tool's height unknown.
void startJob(GCodeGenerator& writer)
{
    // These equal the generator's own defaults. The last point and the entry position are not
    // reset here, so a generator that had already written toolpaths would keep its old ones; both
    // callers pass a new object.
    writer.lastToolNumber = -1;
    writer.lastSpindle = 0.0f;
    writer.currentZ = 0.0f;
    writer.lastFeed = 0.0f;
    writer.laserMode = false;
    writer.clearedZ = std::numeric_limits<float>::quiet_NaN();
}

} // namespace

QString fourAxisTitle()
{
    return QCoreApplication::translate("JobExport", "4-Axis");
}

QString fourAxisRefusal()
{
    return QCoreApplication::translate(
        "JobExport", "Calculate and export one complete 4-axis scheme at a time.");
}

Job assemble(const QList<Paths*>& paths, const std::string& header, bool preview, bool arcFitting,
             const Sources& sources)
{
    Job job;
    if (RotationV4DPath* fourAxis = findFourAxis(paths)) {
        const QByteArray program = fourAxis->program().toUtf8();
        // The size counts every entry, null ones included: a four-axis operation listed with one
        // milling operation refuses the whole job, not just one of the two.
        if (paths.size() > 1 || program.isEmpty() ||
            fourAxis->getPathState() != PathState::Success) {
            job.refusedFourAxis = true;
            job.error = fourAxisRefusal();
            return job;
        }
        std::string text;
        if (!storedProgram(program, text, job.error))
            return job;
        // The stored program follows the header as it is: no "G90 G21", start marker or end lines
        // are added around it.
        job.text = header + "\n" + text;
        // The default feed passed here is the rapid feed for the timing only when the header has
        // no MAXFEEDRATE value above zero.
        stampJobTime(job.text, ContourParam().maxFeedRate);
        return job;
    }

    std::string out = header + "\nG90 G21\n";
    GCodeGenerator writer;
    startJob(writer);
    try {
        for (int i = 0; i < paths.size(); ++i) {
            // Numbers follow the list position, and a null entry still gets its marker, as
            // buildJobHeader also counts it. For the list A, null, B, the last one is toolpath 3
            // in both the header and the program.
            out += ";@KSW|TOOLPATH_START|toolpath_number=" + std::to_string(i + 1) + "\n";
            if (paths[i])
                appendOperation(out, writer, *paths[i], i + 1 == paths.size(), preview, arcFitting,
                                sources);
        }
    } catch (const std::exception& error) {
        job.error = QString::fromUtf8(error.what());
        return job;
    }
    // The spindle (or the beam, before laser mode ends) stops once.
    out += "M05\n";
    if (!paths.isEmpty() && isLaserKind(paths.last()))
        out += "M322\n";
    out += "G28\nM02\n";
    // The header tells the time of the moves just written, not the sum of
    // the generators' estimates.
    stampJobTime(out, ContourParam().maxFeedRate);
    // Drops header lines of cutters the program never changes to: with tools 1 and 3 listed and
    // only "T3 M6" written, the lines of tool 1 go. A program without tool changes keeps its
    // header whole.
    keepCalledTools(out);
    job.text = std::move(out);
    return job;
}

Job operationProgram(Paths& path, bool arcFitting, const Sources& sources)
{
    Job job;
    if (typeid(path) == typeid(RotationV4DPath)) {
        const auto& fourAxis = static_cast<const RotationV4DPath&>(path);
        const QByteArray program = fourAxis.program().toUtf8();
        if (program.isEmpty() || fourAxis.getPathState() != PathState::Success) {
            job.refusedFourAxis = true;
            job.error = fourAxisRefusal();
            return job;
        }
        // The returned flag is not needed: a refusal leaves `job.text` empty and puts the reason
        // in `job.error`.
        storedProgram(program, job.text, job.error);
        return job;
    }
    GCodeGenerator writer;
    startJob(writer);
    std::string out;
    try {
        // Passing true for the last operation and false for preview gives the text this operation
        // has when it is the only one in a job that is not a preview.
        appendOperation(out, writer, path, true, false, arcFitting, sources);
    } catch (const std::exception& error) {
        job.error = QString::fromUtf8(error.what());
        return job;
    }
    job.text = std::move(out);
    return job;
}

std::string thumbnailBlock(const std::string& base64)
{
    if (base64.empty())
        return std::string();
    std::string out = ";(thumbnail_image_begin)\n";
    // substr shortens the final piece by itself: 250 characters give lines of 100, 100 and 50, and
    // 200 give exactly two, with no empty line after them.
    for (std::size_t at = 0; at < base64.size(); at += 100)
        out += ";" + base64.substr(at, 100) + "\n";
    out += ";(thumbnail_image_end)\n";
    return out;
}

std::string thumbnailBlock(const QImage& image)
{
    if (image.isNull())
        return std::string();
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer has to be open for writing before the image is saved into it. A failed save gives
    // an empty text, like a null image, so the job goes without a thumbnail instead of failing.
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::string();
    const QByteArray base64 = png.toBase64();
    return thumbnailBlock(std::string(base64.constData(), static_cast<std::size_t>(base64.size())));
}

} // namespace JobExport
