#pragma once

// Which legend entries the diagram lists: only what is shown, all of them,
// or what is shown plus the target entry.
enum class MachineDiagramLegendFilter : int {
    ActiveOnly = 0,
    All = 1,
    WithTarget = 2,
};
