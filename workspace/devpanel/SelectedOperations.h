#pragma once
// The operations checked in the toolpath list, as the panel's "test slice
// z" takes them. The interface above the panel installs the provider (the
// Design page, at construction) and clears it when it goes; unset, the list
// is empty. Main thread only.
#include <QList>

#include <functional>

class Paths;

using SelectedOperationsProvider = std::function<QList<Paths*>()>;

void setSelectedOperationsProvider(SelectedOperationsProvider provider);
QList<Paths*> selectedOperations();
