/*
 * Keeps one provider for the process and asks it anew on each call, so callers get the current
 * list, not a stored one.
 */
#include "workspace/devpanel/SelectedOperations.h"

namespace {

SelectedOperationsProvider& provider()
{
    static SelectedOperationsProvider installed;
    return installed;
}

} // namespace

void setSelectedOperationsProvider(SelectedOperationsProvider next)
{
    provider() = std::move(next);
}

QList<Paths*> selectedOperations()
{
    return provider() ? provider()() : QList<Paths*>();
}
