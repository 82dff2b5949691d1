#pragma once
// The image side of image meshes: an image mesh keeps its unadjusted colour
// pixels (`Mesh::image`) and shows them adjusted and in grey through its
// texture. The workspace owns one instance; everything runs on the
// user-interface thread, which owns the texture. The work is done by the
// free functions of the files beside this one.

#include "scene/Image_Attr.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include <opencv2/core/types.hpp>

#include <string>
#include <vector>

class Mesh;
class Scene;

class ImageProgress
{
public:
    virtual ~ImageProgress() = default;

    // An RGBA8888 copy of the picture the mesh's texture shows (rows in the
    // texture's order, bottom first); null without a texture.
    static QImage getImage(Mesh* mesh);

    // Applies `attr` to an image mesh from its kept pixels (captured from
    // the texture the first time): brightness, contrast, gamma, then grey.
    // Stores `attr` on the mesh. A mesh without a readable texture is left
    // as it is. Virtual so that the undo of an adjustment can be tested
    // against a processor that records what it is asked.
    virtual void toHandleImage(Mesh* mesh, const Image_Attr& attr);
    // Applies `imageAttr` to `sourceImage` into `adjustedImage` and the
    // mesh's texture, leaving the mesh's record alone.
    void toHandleImage(Mesh* mesh);
    // Reads the mesh's picture into `sourceImage` and works out its
    // resolution from the physical size in millimetres (a size that is not
    // above 0 leaves the resolution as it was). Returns the record.
    Image_Attr toGetImageAttr(Mesh* mesh, float width, float height);
    void toSetImageAttr(const Image_Attr& attr) { imageAttr = attr; }

    static void toSetBrightness(QImage& image, int value);
    static void toSetContrastRatio(QImage& image, float value);
    static void toSetGamma(QImage& image, float value);
    static void toReverseImage(QImage& image);
    // Resamples to the engraving pitch; throws std::invalid_argument for a
    // pitch or size that is not a positive finite number or a result past
    // the picture bounds.
    static void toSetImageDPI(QImage& image, float pitch, float width, float height);

    // Black-and-white dots by error diffusion, alpha kept.
    static void toDotHandle(QImage& image);

    // --- tracing (grey range [low, high] of the texture) ---
    // The preview: one unpickable line mesh of every outline in `colour`
    // just above the image. Returns the uuids made (none for an unreadable
    // texture, which also leaves `meshesUuids` alone). Both traces are
    // virtual so that the facade's trace steps can be tested against a
    // processor that makes known meshes.
    virtual std::vector<std::string> toTraceImageUuids(Scene* scene, Mesh* mesh, double low,
                                                       double high, const QColor& colour,
                                                       bool unused, double alphaMax,
                                                       double curveTolerance);
    // The final pass: one line mesh per outline under the active layer,
    // with progress.
    virtual std::vector<std::string> toTraceImageUuidsEnd(Scene* scene, Mesh* mesh, double low,
                                                          double high, const QColor& unused,
                                                          double alphaMax, double curveTolerance);
    // The older trace into the image mesh's one trace mesh.
    void toTraceImage(Scene* scene, Mesh* mesh, double low, double high, const QColor& colour);
    // Takes the named meshes out of the scene (previews are destroyed) and
    // forgets the last trace; an empty list or no scene changes nothing.
    void removeTraceMeshes(Scene* scene, const std::vector<std::string>& uuids);

    // --- Canny outlines ---
    // A new line mesh of the picture's edge contours (the caller's, not in
    // any scene), or null.
    static Mesh* toGetOutlineImage(Mesh* mesh, double threshold1, double threshold2);
    static QPainterPath getOutlineImage(QImage image, double threshold1, double threshold2,
                                        float width, float height);

    // --- curve helpers ---
    static std::vector<float> calculate_bezier_point(float t, std::vector<float> p0,
                                                     std::vector<float> p1, std::vector<float> p2,
                                                     std::vector<float> p3);
    static std::vector<std::vector<float>> convert_to_bezier(std::vector<std::vector<float>> points,
                                                             float smooth);
    static double tj(double ti, cv::Point_<double> pi, cv::Point_<double> pj);
    static std::vector<cv::Point_<double>> catMullRomSpine(std::vector<cv::Point_<double>> points);

    // A newly imported image mesh: keeps its colour pixels, resets its record
    // to no adjustment (gamma 1) and shows it in grey.
    void toGetGrayImage(Mesh* mesh);

    void setMeshesUUids(const std::vector<std::string>& uuids) { meshesUuids = uuids; }
    std::vector<std::string> getMeshesUUids() const { return meshesUuids; }

    QImage adjustedImage;
    QImage sourceImage;
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    Image_Attr imageAttr;
    // The meshes made by the last trace.
    std::vector<std::string> meshesUuids;
};
