#include "ui/jobsetup/MachineRecognitionPoints.h"

#include "ui/jobsetup/MachineRecognitionPointKinds.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <optional>

namespace {

namespace mr = machine_recognition;
using Scene = MachineRecognitionScene;

QString sceneText(const char* text)
{
    return QCoreApplication::translate("Probe3DTaskManager", text);
}

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool insideImage(const QImage& image, const QPointF& p)
{
    return p.x() >= 0 && p.y() >= 0 && p.x() < image.width() && p.y() < image.height();
}

bool pixelInside(const Scene::LabelledPoint& point, int frame, const QImage& image)
{
    return point.pixelValid[frame] && finitePoint(point.pixel[frame]) &&
           insideImage(image, point.pixel[frame]);
}

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Where the segments a-b and c-d cross strictly inside both.
std::optional<QPointF> segmentsCross(const QPointF& a, const QPointF& b, const QPointF& c,
                                     const QPointF& d)
{
    const QPointF r = b - a;
    const QPointF s = d - c;
    const double det = cross(r, s);
    if (!std::isfinite(det) || std::abs(det) < 1e-9)
        return std::nullopt;
    const double t = cross(c - a, s) / det;
    const double u = cross(c - a, r) / det;
    if (!(t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0))
        return std::nullopt;
    return a + t * r;
}

// P1 to P4, each once and each seen inside the frame's image; null when the
// feature is not shaped so.
std::optional<std::array<const Scene::LabelledPoint*, 4>> cornersOf(const Scene::Feature& feature,
                                                                    int frame, const QImage& image)
{
    if (feature.shapeKind != Scene::kCornerShape || feature.points.size() != 4)
        return std::nullopt;
    std::array<const Scene::LabelledPoint*, 4> corners{};
    for (const Scene::LabelledPoint& point : feature.points) {
        int index = -1;
        for (int i = 0; i < 4; ++i) {
            if (point.label == QStringLiteral("P%1").arg(i + 1))
                index = i;
        }
        if (index < 0 || corners[index] || !pixelInside(point, frame, image))
            return std::nullopt;
        corners[index] = &point;
    }
    return corners;
}

const Scene::LabelledPoint* centreOf(const Scene::Feature& feature, int frame, const QImage& image)
{
    if (feature.shapeKind != Scene::kCentreShape || feature.points.size() != 1)
        return nullptr;
    const Scene::LabelledPoint& point = feature.points.front();
    if (point.label != QLatin1String("center") || !pixelInside(point, frame, image))
        return nullptr;
    return &point;
}

class FrameCandidate
{
public:
    FrameCandidate(const Scene& scene, int frame, int probeType)
        : frame(frame), probeType(probeType), image(scene.frames[frame].image)
    {
        result.status = scene.status;
        result.frameIndex = frame;
        result.frameFlagA = scene.frames[frame].flagA;
        result.frameFlagB = scene.frames[frame].flagB;
        result.image = image;
        if (image.isNull() || scene.status == 1)
            return;
        if (mr::isPocketType(probeType)) {
            walk(scene.grooves, QT_TRANSLATE_NOOP("Probe3DTaskManager", "Groove"), false);
        } else {
            walk(scene.protrusions, QT_TRANSLATE_NOOP("Probe3DTaskManager", "Protrusion"), false);
            walk(scene.normalFeatures, QT_TRANSLATE_NOOP("Probe3DTaskManager", "Normal"), false);
        }
        walk(scene.unconfirmedFeatures, QT_TRANSLATE_NOOP("Probe3DTaskManager", "Unconfirmed"),
             true);
    }

    MachineRecognitionResult result;

private:
    void walk(const QList<Scene::Feature>& features, const char* category, bool unconfirmed)
    {
        for (const Scene::Feature& feature : features) {
            addOutline(feature, unconfirmed);
            if (!unconfirmed)
                addPoints(feature, sceneText(category));
        }
    }

    void addOutline(const Scene::Feature& feature, bool unconfirmed)
    {
        const QList<QPointF>& outline = feature.outline[frame];
        if (outline.size() < 2)
            return;
        for (const QPointF& p : outline) {
            if (!finitePoint(p))
                return;
        }
        result.outlines.append({outline, unconfirmed || feature.touchesBoundary});
    }

    void addPoints(const Scene::Feature& feature, const QString& category)
    {
        if (const auto corners = cornersOf(feature, frame, image)) {
            if (mr::isCornerType(probeType))
                addCorners(feature, category, *corners);
            else
                addCentreFromCorners(feature, category, *corners);
        } else if (const Scene::LabelledPoint* centre = centreOf(feature, frame, image)) {
            if (!mr::isCornerType(probeType)) {
                for (int i = 0; i < 3; ++i) {
                    MachineRecognitionPoint point =
                        makePoint(feature, category, *centre, centreKind(i));
                    result.points.append(point);
                }
            }
        }
    }

    void addCorners(const Scene::Feature& feature, const QString& category,
                    const std::array<const Scene::LabelledPoint*, 4>& corners)
    {
        // P1 to P4 run around the rectangle: top-left, top-right,
        // bottom-right, bottom-left; the kinds list bottom-left first.
        static const int cornerKinds[] = {0, 1, 3, 2};
        const int base = mr::isPocketType(probeType) ? 4 : 0;
        for (int i = 0; i < 4; ++i)
            result.points.append(makePoint(feature, category, *corners[i], base + cornerKinds[i]));
    }

    void addCentreFromCorners(const Scene::Feature& feature, const QString& category,
                              const std::array<const Scene::LabelledPoint*, 4>& c)
    {
        const std::optional<QPointF> pixel = segmentsCross(c[0]->pixel[frame], c[2]->pixel[frame],
                                                           c[1]->pixel[frame], c[3]->pixel[frame]);
        if (!pixel || !insideImage(image, *pixel))
            return;
        std::optional<QPointF> machine;
        bool machineValid = true;
        for (const Scene::LabelledPoint* corner : c) {
            machineValid = machineValid && corner->machineXYValid &&
                           std::isfinite(corner->machineX) && std::isfinite(corner->machineY);
        }
        if (machineValid) {
            auto at = [](const Scene::LabelledPoint* p) {
                return QPointF(p->machineX, p->machineY);
            };
            machine = segmentsCross(at(c[0]), at(c[2]), at(c[1]), at(c[3]));
        }
        // The corners' Z gives the centre's only when the top is level.
        bool levelTop = true;
        for (const Scene::LabelledPoint* corner : c) {
            levelTop = levelTop && corner->surfaceZValid && std::isfinite(corner->surfaceZ) &&
                       std::abs(corner->surfaceZ - c[0]->surfaceZ) <= 0.01;
        }
        const double meanZ =
            (c[0]->surfaceZ + c[1]->surfaceZ + c[2]->surfaceZ + c[3]->surfaceZ) / 4.0;

        Scene::LabelledPoint centre;
        centre.label = QStringLiteral("center");
        centre.pixel[frame] = *pixel;
        centre.pixelValid[frame] = true;
        centre.machineXYValid = machine.has_value();
        if (machine) {
            centre.machineX = machine->x();
            centre.machineY = machine->y();
        }
        for (int i = 0; i < 3; ++i) {
            MachineRecognitionPoint point = makePoint(feature, category, centre, centreKind(i));
            point.centreFromCorners = true;
            if (levelTop) {
                point.derivedZ = meanZ;
                point.derivedZValid = true;
            }
            result.points.append(point);
        }
    }

    int centreKind(int axis) const { return (mr::isPocketType(probeType) ? 11 : 8) + axis; }

    MachineRecognitionPoint makePoint(const Scene::Feature& feature, const QString& category,
                                      const Scene::LabelledPoint& source, int kind) const
    {
        MachineRecognitionPoint point;
        point.pixelPosition = source.pixel[frame];
        point.kind = kind;
        point.description = QStringLiteral("%1 / Workpiece %2 / Feature %3 / %4")
                                .arg(category)
                                .arg(feature.workpieceIndex)
                                .arg(feature.featureIndex)
                                .arg(source.label);
        point.workpieceIndex = feature.workpieceIndex;
        point.featureIndex = feature.featureIndex;
        point.featureName = feature.name;
        point.pointLabel = source.label;
        point.machineX = source.machineX;
        point.machineY = source.machineY;
        point.machineXYValid = source.machineXYValid;
        point.surfaceZ = source.surfaceZ;
        point.surfaceZValid = source.surfaceZValid;
        point.experimental = feature.experimental;
        point.touchesBoundary = feature.touchesBoundary;
        point.demonstrationOnly = feature.demonstrationOnly;
        point.note = feature.note;
        point.source = feature.source;
        point.featureValue = feature.value;
        point.featureValueValid = feature.valueValid;
        return point;
    }

    const int frame;
    const int probeType;
    const QImage image;
};

QString messageOf(const Scene& scene, const MachineRecognitionResult& result)
{
    QStringList lines;
    if (scene.status == 2)
        lines << sceneText(QT_TRANSLATE_NOOP(
            "Probe3DTaskManager",
            "Some regions could not be confirmed. Only confirmed points can be selected."));
    else if (scene.status == 1)
        lines << sceneText(QT_TRANSLATE_NOOP("Probe3DTaskManager", "No workpiece was detected."));
    else
        lines << sceneText(
            QT_TRANSLATE_NOOP("Probe3DTaskManager", "Workpiece recognition completed."));
    if (result.points.isEmpty() && scene.status != 1)
        lines << sceneText(QT_TRANSLATE_NOOP("Probe3DTaskManager",
                                             "No confirmed points match the selected probe type."));
    for (const Scene::Feature& feature : scene.unconfirmedFeatures) {
        lines << sceneText(QT_TRANSLATE_NOOP("Probe3DTaskManager",
                                             "Unconfirmed / Workpiece %1 / Feature %2: %3"))
                     .arg(feature.workpieceIndex)
                     .arg(feature.featureIndex)
                     .arg(feature.name);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

MachineRecognitionResult machineRecognitionPoints(const MachineRecognitionScene& scene,
                                                  int probeType)
{
    MachineRecognitionResult result;
    result.status = scene.status;
    result.error = scene.error;
    if (scene.status == 3) {
        if (result.error.isEmpty())
            result.error =
                sceneText(QT_TRANSLATE_NOOP("Probe3DTaskManager", "Workpiece recognition failed."));
        return result;
    }
    if (!scene.error.isEmpty()) {
        result.status = 3;
        return result;
    }
    if (!mr::isProbeType(probeType)) {
        result.status = 3;
        result.error = sceneText(
            QT_TRANSLATE_NOOP("Probe3DTaskManager", "Unsupported recognition probe type."));
        return result;
    }
    const FrameCandidate first(scene, 0, probeType);
    const FrameCandidate second(scene, 1, probeType);
    const bool takeSecond =
        first.result.image.isNull() ||
        (!second.result.image.isNull() && second.result.points.size() > first.result.points.size());
    MachineRecognitionResult chosen = takeSecond ? second.result : first.result;
    if (chosen.image.isNull()) {
        MachineRecognitionResult failed;
        failed.status = 3;
        failed.error = sceneText(QT_TRANSLATE_NOOP(
            "Probe3DTaskManager", "The algorithm did not return a valid recognition image."));
        return failed;
    }
    chosen.message = messageOf(scene, chosen);
    return chosen;
}
