#include "import/dxf/DxfStatedCounts.h"

#include <charconv>
#include <limits>
#include <stdexcept>

namespace dxfwrap {

void StatedVertexCounts::entity(std::string_view name)
{
    if (open_ && stated_ && (statedCount_ < 0 || statedCount_ > limit_))
        throw std::runtime_error("DXF file states " + std::to_string(statedCount_) +
                                 " vertices for a polyline that holds " + std::to_string(held_));
    open_ = name == "LWPOLYLINE";
    stated_ = false;
    statedCount_ = 0;
    held_ = 0;
}

void StatedVertexCounts::record(int code, std::string_view value)
{
    if (!open_ || (code != 90 && code != 10))
        return;
    long long n = 0;
    if (code == 90) {
        // dime reads the leading digits of the value, as this does.
        if (std::from_chars(value.data(), value.data() + value.size(), n).ec ==
            std::errc::result_out_of_range)
            n = std::numeric_limits<long long>::max();
    }
    integer(code, n);
}

void StatedVertexCounts::integer(int code, long long value)
{
    if (!open_)
        return;
    if (code == 10) {
        ++held_;
    } else if (code == 90) {
        // A later count replaces an earlier one in dime, but the arrays of
        // each are allocated: the largest is what it costs.
        if (!stated_ || value < 0 || value > statedCount_)
            statedCount_ = value;
        stated_ = true;
    }
}

} // namespace dxfwrap
