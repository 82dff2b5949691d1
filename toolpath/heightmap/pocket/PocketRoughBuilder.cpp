/*
 * Answers every request for prepared through-hole outlines with two empty lists.
 */
#include "PocketRoughBuilder.h"

PocketRoughThroughContours
PocketRoughBuilder::buildPreparedThroughContours(const std::vector<Mesh*>&, bool, bool)
{
    return {};
}
