#pragma once
// Thread milling on selected circles of a drawing (kind 9). Its fields and
// JSON are those of ThreadBasePath.

#include "model/ThreadBasePath.h"

class Thread2DPath : public ThreadBasePath
{
public:
    Thread2DPath() = default;
    Thread2DPath(const Thread2DPath& other) = default;
    explicit Thread2DPath(const Thread2DPath* other);
    Thread2DPath& operator=(const Thread2DPath& other) = default;
    ~Thread2DPath() override = default;

    void Func() override {}
};
