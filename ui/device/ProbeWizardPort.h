#pragma once
// What the control panel's probing steps ask of the 3D probing wizard. The
// port outlives the wizard: once the wizard is destroyed `exists` reads
// false and every other call does nothing (a counter of -1), so a step that
// runs on after the page was torn down touches nothing that is gone.

class ProbeWizardPort
{
public:
    virtual ~ProbeWizardPort() = default;

    virtual bool exists() const = 0;
    // The probing flag: set while a probing cycle the panel sent runs.
    virtual bool probing() const = 0;
    virtual void setProbing(bool running) = 0;
    // Keeps the work origin's offset before a cycle, to compare it after.
    virtual void recordStartingOffset(bool fourAxis) = 0;
    virtual void showPage(int page) = 0;
    // Changes whenever the wizard starts over; a step begun under an older
    // value belongs to a session that is gone.
    virtual int requestCounter() const = 0;
    // The end of a move above a recognised point.
    virtual void finishRecognitionMove(bool reached) = 0;
};
