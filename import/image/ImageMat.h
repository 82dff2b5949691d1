#pragma once
// Conversions between an image mesh's texture, OpenCV matrices and QImage.
// Texture pixels keep the texture's own row order (the bottom row of the
// picture first), so a picture read from a mesh and written back lands
// where it was.

#include <QImage>

#include <opencv2/core/mat.hpp>

class Mesh;
class TextureItem;

// The texture of an image mesh: its material is a MeshBasicMaterial that
// carries a texture; null otherwise (and for a null mesh).
TextureItem* imageMeshTexture(Mesh* mesh);

// A CV_8UC4 copy (R, G, B, A) of the mesh's texture; false, `out`
// untouched, when the mesh has no readable texture.
bool meshTextureToMat(Mesh* mesh, cv::Mat& out);

// CV_8UC4 as RGBA8888, CV_8UC3 taken as B, G, R, CV_8UC1 as grey; always a
// deep copy. Any other type gives a null image.
QImage MatToImage(const cv::Mat& mat);

// Always CV_8UC4 (a null image gives an empty matrix): RGB888 and grey
// images get an opaque alpha with their channel order kept, every other
// format goes through RGBA8888.
cv::Mat ImageToMat(const QImage& image);

// Writes a CV_8UC4 matrix into the mesh's texture when both hold the same
// number of pixels; false (nothing written) otherwise.
bool uploadMatToMesh(Mesh* mesh, const cv::Mat& rgba);
