#include "ui/objects/ChooseObjStepFaceSelectionSession.h"

#include <QPointer>
#include <QWidget>

namespace {

struct SessionState
{
    QPointer<QWidget> button;
    ChooseObjStepFaceSelectionSession::ChooseSource source =
        ChooseObjStepFaceSelectionSession::SchemePage;
    int begins = 0;
    int ends = 0;
};

SessionState& sessionState()
{
    static SessionState state;
    return state;
}

} // namespace

void ChooseObjStepFaceSelectionSession::beginStepFaceSimilarityChooseSession(QWidget* button, int,
                                                                             ChooseSource source)
{
    SessionState& state = sessionState();
    state.button = button;
    state.source = source;
    ++state.begins;
}

void ChooseObjStepFaceSelectionSession::endStepFaceSimilarityChooseSession()
{
    SessionState& state = sessionState();
    state.button = nullptr;
    ++state.ends;
}

const QWidget* ChooseObjStepFaceSelectionSession::activeButton()
{
    return sessionState().button.data();
}

ChooseObjStepFaceSelectionSession::ChooseSource ChooseObjStepFaceSelectionSession::activeSource()
{
    return sessionState().source;
}

int ChooseObjStepFaceSelectionSession::beginCount()
{
    return sessionState().begins;
}

int ChooseObjStepFaceSelectionSession::endCount()
{
    return sessionState().ends;
}

void ChooseObjStepFaceSelectionSession::reset()
{
    sessionState() = SessionState();
}

StepFaceDisplayCountMode ChooseObjStepFaceSelectionSession::stepFaceDisplayCountMode(QWidget*,
                                                                                     Paths*)
{
    return PlainCount;
}
