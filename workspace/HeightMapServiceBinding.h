#pragma once
// The workspace's answers to the height-map generators' services: the job
// text of preceding operations through the G-code export, and residual-stock
// simulators on the tri-dexel simulation, one per run. Bound by the 3D view
// when it makes its workspace (and by the headless test workspace), unbound
// when the workspace goes. Main thread only.

namespace HeightMapServiceBinding {

// Installs the job text and the simulator factory in HeightMapServices.
void bind();
// Clears both again; the rest of the table stays.
void unbind();

} // namespace HeightMapServiceBinding
