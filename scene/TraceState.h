#pragma once
// State of the tracing of an image node; its contents belong to the image
// tracing code.

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TraceState
{
    // Base of the tracing's own data, which the node deletes with itself.
    struct Data
    {
        virtual ~Data() = default;
    };

    int32_t mode = 0;
    QImage source;
    QImage result;
    std::vector<std::string> names;
    std::unique_ptr<Data> data;
};
