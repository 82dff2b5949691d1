#pragma once

// Every value type that machine-side signals carry across threads: the
// protocol's, the transfer states and the connection's. The machine controller
// and the connection manager register them all, so queued connections work
// wherever they run.
void registerMachineMetaTypes();
