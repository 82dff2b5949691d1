#pragma once
// What a made relief leaves standing where its cutters reach round but
// cannot go down: the gaps and openings narrower than the finest of them.
// Said on the card and in the run's notes, so that a green tick never
// hides solid tooth spaces.

#include <QString>

class Interaction;
class Paths;

// The sentence for `path` (naming the width and the cutter), judged in the
// facade's scene with its workspace's relief generator, empty when nothing
// stands; also kept on the operation for its card.
QString noteReliefLeftStanding(Interaction* facade, Paths& path);
