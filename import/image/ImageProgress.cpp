/*
 * Keeps a working picture, an adjustment record and the uuids of the last trace, and passes the
 * pixel work to free functions. An adjustment runs from kept pixels through brightness, contrast,
 * gamma and grey into the mesh's texture. Those pixels come from the mesh or from `sourceImage`,
 * depending on the overload, and the adjusted result does not overwrite them. The overload without
 * a record does nothing until `sourceImage` is filled, as toGetImageAttr and toGetGrayImage do.
 */
#include "import/image/ImageProgress.h"

#include "import/image/ImageAdjust.h"
#include "import/image/ImageCurves.h"
#include "import/image/ImageDither.h"
#include "import/image/ImageMat.h"
#include "import/image/ImageOutline.h"
#include "import/image/ImageTrace.h"
#include "scene/Mesh.h"

#include <QDebug>

namespace {

// Brightness, contrast, gamma, then grey: the look of an image mesh.
void adjust(QImage& image, const Image_Attr& attr)
{
    imageadjust::brightness(image, static_cast<int>(attr.brightness));
    imageadjust::contrast(image, static_cast<float>(attr.contrastRatio));
    imageadjust::gamma(image, static_cast<float>(attr.gamma));
    imageadjust::toGrey(image);
}

} // namespace

QImage ImageProgress::getImage(Mesh* mesh)
{
    cv::Mat pixels;
    if (!meshTextureToMat(mesh, pixels))
        return QImage();
    return MatToImage(pixels);
}

void ImageProgress::toHandleImage(Mesh* mesh, const Image_Attr& attr)
{
    if (!mesh)
        return;
    // Later calls start from this copy and not from the texture, which by then shows an adjusted
    // result. Brightness 10 followed by brightness 20 therefore looks like 20, not like 30.
    if (mesh->image->isNull()) {
        cv::Mat pixels;
        if (!meshTextureToMat(mesh, pixels))
            return;
        mesh->image = MatToImage(pixels);
    }
    // The copy shares its pixels with the mesh's picture until the first write detaches it, so the
    // kept picture stays as it was.
    QImage image = *mesh->image;
    qDebug().noquote() << attr.brightness << attr.contrastRatio << attr.gamma;
    adjust(image, attr);
    mesh->imageAttr = attr;
    uploadMatToMesh(mesh, ImageToMat(image));
}

void ImageProgress::toHandleImage(Mesh* mesh)
{
    if (!mesh || sourceImage.isNull())
        return;
    // Starting again from `sourceImage` keeps repeated calls from adding up. The upload refuses a
    // texture with another pixel count, but `adjustedImage` has already changed by then.
    adjustedImage = sourceImage;
    adjust(adjustedImage, imageAttr);
    uploadMatToMesh(mesh, ImageToMat(adjustedImage));
}

Image_Attr ImageProgress::toGetImageAttr(Mesh* mesh, float width, float height)
{
    cv::Mat pixels;
    if (!mesh || !meshTextureToMat(mesh, pixels))
        return imageAttr;
    // A size that is not above 0 has no resolution to give.
    if (width > 0.0f && height > 0.0f) {
        // Pixels per inch, at 25.4 mm to the inch, with the fraction cut off: 600 columns over
        // 50.8 mm give 300, and 100 columns over 30 mm give 84.
        imageAttr.dpiX = static_cast<int32_t>(static_cast<float>(pixels.cols) * 25.4f / width);
        imageAttr.dpiY = static_cast<int32_t>(static_cast<float>(pixels.rows) * 25.4f / height);
    }
    imageWidth = width;
    imageHeight = height;
    // Taken from the texture as it is now, not from the pixels kept on the mesh.
    sourceImage = MatToImage(pixels);
    return imageAttr;
}

void ImageProgress::toSetBrightness(QImage& image, int value)
{
    imageadjust::brightness(image, value);
}

void ImageProgress::toSetContrastRatio(QImage& image, float value)
{
    imageadjust::contrast(image, value);
}

void ImageProgress::toSetGamma(QImage& image, float value)
{
    imageadjust::gamma(image, value);
}

void ImageProgress::toReverseImage(QImage& image)
{
    imageadjust::invert(image);
}

void ImageProgress::toSetImageDPI(QImage& image, float pitch, float width, float height)
{
    imageadjust::resampleToPitch(image, pitch, width, height);
}

void ImageProgress::toGetGrayImage(Mesh* mesh)
{
    cv::Mat pixels;
    if (!mesh || !meshTextureToMat(mesh, pixels))
        return;
    // The picture must be read and kept before the grey upload below, which replaces the colours
    // in the texture.
    sourceImage = MatToImage(pixels);
    mesh->image = sourceImage;
    mesh->imageAttr->brightness = 0.0;
    mesh->imageAttr->contrastRatio = 0.0;
    mesh->imageAttr->gamma = 1.0;
    QImage grey = sourceImage;
    imageadjust::toGrey(grey);
    uploadMatToMesh(mesh, ImageToMat(grey));
}

void ImageProgress::toDotHandle(QImage& image)
{
    ditherImage(image);
}

std::vector<std::string> ImageProgress::toTraceImageUuids(Scene* scene, Mesh* mesh, double low,
                                                          double high, const QColor& colour, bool,
                                                          double alphaMax, double curveTolerance)
{
    const imagetrace::Outcome outcome =
        imagetrace::preview(scene, mesh, low, high, colour, alphaMax, curveTolerance);
    // A failed trace returns an empty list while the field still names the meshes of the trace
    // before, so the two can differ.
    if (outcome.traced)
        meshesUuids = outcome.uuids;
    return outcome.traced ? meshesUuids : std::vector<std::string>();
}

std::vector<std::string> ImageProgress::toTraceImageUuidsEnd(Scene* scene, Mesh* mesh, double low,
                                                             double high, const QColor&,
                                                             double alphaMax, double curveTolerance)
{
    const imagetrace::Outcome outcome =
        imagetrace::finalPass(scene, mesh, low, high, alphaMax, curveTolerance);
    // The final pass overwrites the same field as the preview; a caller that still needs the
    // preview's uuids must hold on to the list it was given.
    if (outcome.traced)
        meshesUuids = outcome.uuids;
    return outcome.traced ? meshesUuids : std::vector<std::string>();
}

void ImageProgress::toTraceImage(Scene* scene, Mesh* mesh, double low, double high,
                                 const QColor& colour)
{
    imagetrace::traceIntoOneMesh(scene, mesh, low, high, colour);
}

void ImageProgress::removeTraceMeshes(Scene* scene, const std::vector<std::string>& uuids)
{
    if (!scene || uuids.empty())
        return;
    imagetrace::removeMeshes(scene, uuids);
    // Clearing comes last because `uuids` may refer to this very field. The whole record goes,
    // even when only some of its meshes were named.
    meshesUuids.clear();
}

std::vector<float> ImageProgress::calculate_bezier_point(float t, std::vector<float> p0,
                                                         std::vector<float> p1,
                                                         std::vector<float> p2,
                                                         std::vector<float> p3)
{
    return imagecurves::bezierPoint(t, p0, p1, p2, p3);
}

std::vector<std::vector<float>>
ImageProgress::convert_to_bezier(std::vector<std::vector<float>> points, float smooth)
{
    // With twenty samples a segment and a closing segment, four points give 80 samples.
    return imagecurves::closedPolylineToBezier(points, smooth);
}

double ImageProgress::tj(double ti, cv::Point_<double> pi, cv::Point_<double> pj)
{
    // For example, ti = 1 with points (0, 0) and (3, 4) gives 1 + 5 = 6.
    return imagecurves::knotStep(ti, pi, pj);
}

std::vector<cv::Point_<double>>
ImageProgress::catMullRomSpine(std::vector<cv::Point_<double>> points)
{
    // Too few points still give one point, (0, 0), so callers must count their input instead of
    // testing for an empty result.
    return imagecurves::catmullRom(points);
}

Mesh* ImageProgress::toGetOutlineImage(Mesh* mesh, double threshold1, double threshold2)
{
    return imageoutline::outlineMesh(mesh, threshold1, threshold2);
}

QPainterPath ImageProgress::getOutlineImage(QImage image, double threshold1, double threshold2,
                                            float width, float height)
{
    return imageoutline::outlinePath(image, threshold1, threshold2, width, height);
}
