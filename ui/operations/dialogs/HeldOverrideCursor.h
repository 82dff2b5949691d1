#pragma once
// One application override cursor at a time, owned by whoever holds this:
// holding again replaces it, release pops only what this pushed, and the
// destructor releases, so no way out (a close, a deletion) leaves the
// cursor of a mode that has ended on the application's stack.

class QCursor;

class HeldOverrideCursor
{
public:
    HeldOverrideCursor() = default;
    ~HeldOverrideCursor();
    HeldOverrideCursor(const HeldOverrideCursor&) = delete;
    HeldOverrideCursor& operator=(const HeldOverrideCursor&) = delete;

    void hold(const QCursor& cursor);
    void release();
    bool isHeld() const { return held; }

private:
    bool held = false;
};
