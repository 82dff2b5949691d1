#pragma once
// The state of the Design page's object-choosing session. The page's event
// filter, left menu and object dialogs read it as well as the ChooseSession
// that runs the session, so the page keeps it and lends it out.

#include "ui/objects/ChooseObjBtnWgt.h"

#include <QList>
#include <QPointer>

class Mesh;

struct ChoosingState
{
    // The registered choose button (not owned), null without a session.
    // Guarded: a scheme card deleted after its choice takes its button
    // with it while the page still holds it.
    QPointer<ChooseObjBtnWgt> button;
    bool choosing = false;
    // The left menu's restrictions while a session runs.
    bool menuPolicyActive = false;
    bool objectListPickAllowed = false;
    // The selection a same-group completion widens from (not owned).
    QList<Mesh*> sameGroupSelection;
    // True while a start selects the chosen objects again.
    bool selectingStart = false;
    // True while the same-group completion replaces the selection.
    bool applyingSameGroupPick = false;
};
