#pragma once
// The active operation's highlight on the Design page: its chosen objects
// selected and, for the face kinds, its chosen faces marked on their STEP
// models. Only the ordinary selection and the STEP meshes' face members are
// used. The page owns one; it remembers the highlight last applied.

#include "ui/design/ActivationHighlightTargets.h"

class Interaction;
class Paths;

class ActivationHighlighter
{
public:
    // `facade` holds the scene (none: nothing is highlighted).
    explicit ActivationHighlighter(Interaction* facade) : m_facade(facade) {}

    // Replaces the standing highlight by the operation's (none: cleared),
    // unless a choosing session owns the selection.
    void highlight(Paths* path, bool choosing);
    void apply(Paths* path, const ActivationHighlightTargets& targets);
    void clear();

private:
    Interaction* m_facade;
    // The highlight last applied; empty when none stands.
    ActivationHighlightTargets m_targets;
};
