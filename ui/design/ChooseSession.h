#pragma once
// Object-choosing sessions on the Design page: what a start switches in the
// scene (picking mode, ignored kinds, the chosen objects and faces
// restored), the live hand-over of the selection to the choose button, and
// what an end, clear or close writes into the operation and restores.
//
// The session's state is the page's (its filter, dialogs and menu policy
// read it too); the page owns one ChooseSession, which works on that state
// and reaches the rest of the page only through its Inputs.

#include "model/PathType.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Interaction;
class Mesh;
class ObjectDlg;
class Paths;
class QStackedWidget;
class QWidget;
struct ChoosingState;

class ChooseSession
{
public:
    struct Inputs
    {
        ChoosingState& state;
        // The page's pointers, read at each use (null: none).
        Interaction* const& facade;
        ObjectDlg* const& objectDlg;
        QStackedWidget* rightPanel;
        QStackedWidget* schemePages;
        // Hands a choosing result (ids, count, whether final) on.
        std::function<void(const std::vector<std::string>&, int, bool)> handOver;
        // The left menu's restrictions for a session, and their end
        // (`closeObjectPanel`).
        std::function<void(Paths*)> enterMenuPolicy;
        std::function<void(bool)> leaveMenuPolicy;
        std::function<void(Paths*)> highlight;
        // The same-group completion; true when it replaced the selection.
        std::function<bool(const std::vector<Mesh*>&)> completeSameGroup;
        std::function<bool()> schemePageAllowsObjectList;
    };

    explicit ChooseSession(Inputs inputs) : m_in(std::move(inputs)) {}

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

    Inputs m_in;
};
