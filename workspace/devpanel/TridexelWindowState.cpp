/*
 * Defines the special members here, where MillingTridexel is a complete type, as destroying the
 * unique_ptr requires; the shared record is built on first use.
 */
#include "workspace/devpanel/TridexelWindowState.h"

#include "simulation/MillingTridexel.h"

TridexelWindowState::TridexelWindowState() = default;
TridexelWindowState::~TridexelWindowState() = default;
TridexelWindowState::TridexelWindowState(TridexelWindowState&&) noexcept = default;
TridexelWindowState& TridexelWindowState::operator=(TridexelWindowState&&) noexcept = default;

TridexelWindowState& tridexelWindowState()
{
    static TridexelWindowState state;
    return state;
}
