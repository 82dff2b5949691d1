#pragma once
// The contours a 3D contour or 3D chamfer works on: projected from the
// chosen STEP faces or whole models into 2D contour meshes of the scene,
// with the source models ghosted and click picking passing through STEP
// models; clearing removes them again. The page owns one.

#include <QList>
#include <QMap>
#include <QString>

#include <string>

class Interaction;
class Paths;
class QWidget;

class FaceContours
{
public:
    // `parent` carries the messages; `facade` is the page's pointer, read at
    // each use (null: nothing is done).
    FaceContours(QWidget* parent, Interaction* const& facade) : m_parent(parent), m_facade(facade)
    {
    }

    void generate(Paths* path);
    void clear(Paths* path);
    // setStepShow of every mesh listed under `key`; nothing for another key.
    void showTempModel(const QString& key, bool show,
                       const QMap<QString, QList<std::string>>& models);

private:
    QWidget* m_parent;
    Interaction* const& m_facade;
};
