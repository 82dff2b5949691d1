#include "scene/Sigs.h"

Sigs* Sigs::sig = nullptr;

Sigs::~Sigs() = default;

Sigs* Sigs::get()
{
    if (!sig)
        sig = new Sigs();
    return sig;
}

void Sigs::release()
{
    delete sig;
    // Cleared so that a late get() cannot reach the destroyed hub.
    sig = nullptr;
}
