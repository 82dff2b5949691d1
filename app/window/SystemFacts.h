#pragma once
// Logs the primary screen and the OpenGL facts of the default surface
// format at start-up, one debug line per fact.

void logSystemAndGlFacts();
