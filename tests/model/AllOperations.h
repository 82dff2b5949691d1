#pragma once
// One factory per operation class, for tests that go over all of them.

#include "model/Paths.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct OperationKind
{
    std::string className;
    int32_t type;
    std::function<std::unique_ptr<Paths>()> make;
};

// The nineteen classes; each made with its kind set.
const std::vector<OperationKind>& allOperationKinds();
// The class name of an operation, by run-time type.
std::string classNameOf(const Paths& path);
