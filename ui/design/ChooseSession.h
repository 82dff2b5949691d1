#pragma once
// Object-choosing sessions on the Design page: what a start switches in the
// scene (picking mode, ignored kinds, the chosen objects and faces
// restored), the live hand-over of the selection to the choose button, and
// what an end, clear or close writes into the operation and restores.
//
// The session's state is the page's (its filter, dialogs and menu policy
// read it too); a ChooseSession is made per call and works on it.

#include "model/PathType.h"

#include <string>
#include <vector>

class CutterPathDesignArea;
class Mesh;
class Paths;
class QWidget;

class ChooseSession
{
public:
    explicit ChooseSession(CutterPathDesignArea& page) : m_page(page) {}

    // Starts a session for `widget` (a ChooseObjBtnWgt, or anything else
    // for none) with the objects chosen so far: -1 shows a 3D contour's or
    // chamfer's chosen contour again, 0 whole objects, 1 single STEP faces,
    // 2 contour curves.
    void start(std::vector<std::string> ids, QWidget* widget, int emChooseType);
    // Commits the selection (`contour`: a choice of contour curves).
    void end(bool contour);
    void clear();
    // The choosing popup of the operation closed (null: one without).
    void closeDialog(Paths* path);
    // The live update: hands the scene's selection to the choose button.
    void onSelectionChanged(const std::vector<Mesh*>& meshes);
    void syncObjectDlgTab(Paths* path);

    // Kinds that choose faces or contours pick nothing from the object list.
    static bool allowObjectListPickByPathType(PathType type);

private:
    void applyPickMode(Paths* path, int emChooseType);
    void redisplayChosenContour(Paths* path);
    bool isWidgetSessionFinished() const;
    bool allowObjectListPick(const Paths* path) const;
    bool schemePageUp() const;

    CutterPathDesignArea& m_page;
};
