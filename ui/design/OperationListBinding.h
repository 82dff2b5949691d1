#pragma once
// The operation list on the Design page: the kind chooser, the one
// operation dialog at a time, deleting operations with their scene meshes,
// and the depths of a four-axis project after its stock changed. The page
// owns one and wires the list's signals to its slots, which forward here.

#include "model/PathType.h"

#include <QString>

#include <functional>
#include <string>
#include <utility>

class AddKnifeTypeDlg;
class BasePathWgt;
class CutterPathDesignArea;
class Interaction;
class Paths;
struct ChoosingState;
struct CutterPathDesignAreaForm;

class OperationListBinding
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page: the parent of messages and the receiver of the
        // operation dialog's signals (its public slots).
        CutterPathDesignArea& page;
        // The page's form (null once the page is going).
        CutterPathDesignAreaForm* const& form;
        Interaction* const& facade;
        AddKnifeTypeDlg* const& addKindDialog;
        ChoosingState& choosing;
        // Ends the left menu's restrictions of a choosing session
        // (`closeObjectPanel`).
        std::function<void(bool)> leaveMenuPolicy;
    };

    explicit OperationListBinding(Inputs inputs) : m_in(std::move(inputs)) {}

    // A new dialog of the kind, without parent, working through the page's
    // facade; null for an unknown kind.
    BasePathWgt* createDialog(PathType type) const;
    // The dialog's title; empty for an unknown kind.
    static QString dialogTitle(PathType type);

    void openKindChooser();
    void showDialog(Paths* path);
    void backToList(Paths* path);
    void deleteOperation(const std::string& id);
    void deleteOperationMeshes(const std::string& id);
    // Drops every reference the page and its dialogs keep to an operation
    // about to be deleted.
    void forgetDeletedPath(Paths* path);
    // The depths of a four-axis project's operations after a stock change.
    void updateForStock();

private:
    Inputs m_in;
};
