#pragma once
// The Design page's floating object dialogs as the page's collaborators see
// them: references to the page's own pointers, read at each use, since the
// page makes the dialogs after its collaborators and drops them first when
// it goes (null: none).

class ArrayDlg;
class CreateDlg;
class MirrorDlg;
class MoveDlg;
class ObjectDlg;
class RotateDlg;
class ScaleDlg;
class TraceDlg;

struct ObjectDialogRefs
{
    CreateDlg* const& create;
    MoveDlg* const& move;
    RotateDlg* const& rotate;
    ScaleDlg* const& scale;
    ArrayDlg* const& array;
    MirrorDlg* const& mirror;
    TraceDlg* const& trace;
    ObjectDlg* const& object;
};
