#pragma once
// Assembly of one G-code job from computed operations: the header, an empty
// line, "G90 G21", for each operation its start marker and the text of its
// toolpath meshes from the writer of its kind (one GCodeGenerator shared by
// the whole job), the end lines, and, last, the thumbnail block. A four-axis
// operation is written from its stored program, and only alone.
//
// The export reads the scene through the callables it is given, so this
// layer needs no workspace. A job is either complete or not made at all: a
// writer's input error, a toolpath map entry without its cutter or a
// refused four-axis job gives an empty text and a reason, never a partial
// job.

#include "geometry/Aabb.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <string>

class Mesh;
class Paths;

namespace JobExport {

// What the assembly reads outside the operations.
struct Sources
{
    // A scene mesh by uuid; null when there is none.
    std::function<Mesh*(const std::string&)> findMesh;
    // The picture that an image mesh shows (before the export mirrors it).
    std::function<QImage(Mesh*)> imageOf;
    // The workspace's content box, where a rotary toolpath ends clear of.
    glm::AABB contentBox;
};

struct Job
{
    std::string text; // empty when refused or failed
    QString error;    // why no job was made; empty on success
    bool refusedFourAxis = false;
};

// The four-axis refusal, shown in a warning box titled fourAxisTitle().
QString fourAxisTitle();
QString fourAxisRefusal();

// The job text without the thumbnail block, after `header`; the header's
// TIME line is set to the time of the job's moves (stampJobTime).
Job assemble(const QList<Paths*>& paths, const std::string& header, bool preview, bool arcFitting,
             const Sources& sources);

// What the job export writes for `path` exported alone, between its start
// marker and the end lines: the same writer, state and records, so the
// operation's stored program is the program the machine gets. A four-axis
// operation gives its stored program, or the refusal when it has none.
Job operationProgram(Paths& path, bool arcFitting, const Sources& sources);

// ";(thumbnail_image_begin)", the Base64 text in lines of ";" and at most
// 100 characters, ";(thumbnail_image_end)". Empty for an empty text.
std::string thumbnailBlock(const std::string& base64);
// The picture as PNG in Base64, sliced as above; empty for a null image.
std::string thumbnailBlock(const QImage& image);

} // namespace JobExport
