#pragma once
// Connects the developer panel to the workspace's hooks: the program does
// it at start, tests that want the panel do it themselves.

void installDeveloperPanel();
