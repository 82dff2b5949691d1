#pragma once
// The floating object dialogs of the Design page, for the page that makes
// and wires all of them: the object list, create, move, rotate, scale,
// mirror, array and trace.

#include "ui/objects/ArrayDlg.h"
#include "ui/objects/CreateDlg.h"
#include "ui/objects/MirrorDlg.h"
#include "ui/objects/MoveDlg.h"
#include "ui/objects/ObjectDlg.h"
#include "ui/objects/RotateDlg.h"
#include "ui/objects/ScaleDlg.h"
#include "ui/objects/TraceDlg.h"
