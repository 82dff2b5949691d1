#pragma once
// The developer probes of a workspace's path generator given what they
// run: the slice-path generator for the slice tests and the part, gap and
// corner detectors for the detector tests, the clearing-tool one over the
// scene of `workspace`, the generator's owner.

class Application;
class PathGenerator;

void fillDevProbes(PathGenerator& generator, Application& workspace);
