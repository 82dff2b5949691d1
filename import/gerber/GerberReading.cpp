/*
 * Reads a file within the size bound and turns cut-out command text into coordinates, parameter
 * fields and table slots. The functions keep no state: number format and aperture table come in
 * through the GStruct, and the caller supplies the rule for placing the decimal point.
 */
#include "import/gerber/GerberReading.h"

#include "geometry/FileHelper.h"
#include "import/gerber/GerberLimits.h"
#include "import/gerber/GerberScan.h"

#include <filesystem>
#include <system_error>

namespace gerber {

std::string readBoundedText(const std::string& path)
{
    std::error_code ec;
    // The error_code overload reports a failure in ec and does not throw, so a file of unknown
    // size still goes on to the read.
    const auto bytes = std::filesystem::file_size(std::filesystem::u8path(path), ec);
    if (!ec)
        checkFileSize(static_cast<std::size_t>(bytes));
    std::string text = Utility::FileHelper::readTextW(Utility::utf8ToWstring(path));
    checkFileSize(text.size());
    return text;
}

double coordinateFromDigits(const std::string& digits, const GStruct& format,
                            const std::function<void(std::string&)>& placePoint)
{
    bool negative = false;
    std::size_t k = 0;
    while (k < digits.size() && (digits[k] == '+' || digits[k] == '-')) {
        if (digits[k] == '-')
            negative = !negative;
        ++k;
    }
    std::string t = digits.substr(k);
    double value = 0.0;
    // A lone "0" needs no padding or point. With six digits in total, "1234" becomes "001234" when
    // leading zeros are omitted, else "123400".
    if (t != "0") {
        const auto total = static_cast<std::size_t>(format.totalDigits);
        if (t.size() < total) {
            if (format.leadingZerosOmitted)
                t.insert(0, total - t.size(), '0');
            else
                t.append(total - t.size(), '0');
        }
        placePoint(t);
        value = toDouble(t);
    }
    return checkedValue(negative ? -value : value, "coordinate");
}

std::vector<std::string> xSeparatedFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
        const std::size_t x = text.find('X', from);
        // After the last 'X' the length x - from is huge, and substr cuts it to the end of the
        // text. An empty text gives one empty field.
        fields.push_back(text.substr(from, x - from));
        if (x == std::string::npos)
            return fields;
        from = x + 1;
    }
}

void storeAperture(GStruct& g, std::size_t index, GAperture entry)
{
    // Slots skipped by the growth hold default entries; an entry already at the index is replaced.
    if (g.apertures.size() <= index)
        g.apertures.resize(index + 1);
    g.apertures[index] = std::move(entry);
}

} // namespace gerber
