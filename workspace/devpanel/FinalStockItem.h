#pragma once
// "test slice z" of the panel's "Image" menu: the operations checked in the
// toolpath list exported as G-code, their final stock rebuilt through the
// milling-session library and added to the active coordinate system as the
// mesh "DexelVoxelMeshImGui", placed on the stock box. Queued, so the
// rebuild (which blocks until the whole program is milled) runs after the
// frame's panel rather than inside its drawing.
#include "workspace/devpanel/DevMenu.h"

DevMenuItem finalStockItem();
// The action itself, into the scene of `app`; nothing without checked
// operations, a positive finite stock or an active coordinate system.
void rebuildFinalStockOfSelection(Application& app);
