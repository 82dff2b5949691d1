#pragma once
// The workspace's answers to the height-map generators' services: the job
// text of preceding operations through the G-code export, and residual-stock
// simulators on the tri-dexel simulation, one per run, the cutter library's
// look-up by id and the stock material's cutting data. Bound by the 3D view
// when it makes its workspace (and by the headless test workspace), unbound
// when the workspace goes. Main thread only.

namespace HeightMapServiceBinding {

// Installs these services in HeightMapServices.
void bind();
// Clears them again; the rest of the table stays.
void unbind();

} // namespace HeightMapServiceBinding
