#pragma once
// Layers and models on the Design page: the object list's requests, new
// drawing layers, moving the selection into a layer, opening and dropping
// files, and whether the workspace holds any object. An id names the first
// entry with it in the chosen list (`models`: the project's 3D models, else
// the current coordinate system's layers). The page owns one.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Coordinates;
class CutterPathDesignArea;
class Graphics;
class Interaction;
class ObjectDlg;

class ObjectListRequests
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page: the parent of the file dialog, and where files are
        // imported (its scheme context).
        CutterPathDesignArea& page;
        Interaction* const& facade;
        ObjectDlg* const& objectDlg;
        // Chooses the models just opened (the page's
        // __autoSelectOpenedFileModels).
        std::function<void(std::vector<std::string>&, int&)> autoSelectOpenedModels;
    };

    explicit ObjectListRequests(Inputs inputs) : m_in(std::move(inputs)) {}

    // True while the object list's select and unselect requests run.
    bool selecting() const { return m_selecting; }

    void addLayer(int index);
    // A new active drawing layer of `system` (none: null).
    Graphics* newActiveLayer(Coordinates* system);
    void activateLayer(int id);
    void setShown(int id, bool shown, bool models);
    void setColor(int id, const QColor& color, bool models);
    void remove(int id, bool models);
    void select(const QList<int>& ids, bool models);
    void unselect(const QList<int>& ids, bool models);
    void cloneModel(int id);
    void traceModelContour(int id);
    void rename(int id, const QString& name, bool models);
    void updateOrder();
    void moveSelectionToLayer(Graphics* layer);
    bool hasModel() const;
    // Opens files chosen in the file dialog: 0 images, 1 drawings, 2 board
    // layers, 3 3D models, anything else all kinds.
    void openFiles(int type);
    void importDropped(const QStringList& files);

private:
    Inputs m_in;
    bool m_selecting = false;
};
