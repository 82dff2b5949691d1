#pragma once
// The process-wide G-code variable table: probe, work and machine positions,
// laser settings, anchor and work-size values, and the bounds of the program
// last loaded into the Device page's preview. The preview's loader writes it
// on its worker thread while pages read it on the interface thread, so every
// access takes the one mutex; the six bounds move together, so no reader
// sees half of a load.

#include "render/gcodepreview/CutBounds.h"

#include <map>
#include <mutex>
#include <string>

class CncVariables
{
public:
    // The 41 named entries with their defaults.
    CncVariables();
    CncVariables(const CncVariables&) = delete;
    CncVariables& operator=(const CncVariables&) = delete;

    // The entry's value; 0 for a name the table lacks (nothing is added).
    double value(const std::string& name) const;
    void set(const std::string& name, double value);
    bool contains(const std::string& name) const;
    std::size_t size() const;

    void setBounds(const CutBounds& bounds);
    CutBounds bounds() const;
    // Widens the bounds by a box in one step.
    void widenBounds(const CutBounds& box);

    // Every entry back to its default.
    void resetDefaults();

private:
    void writeBounds(const CutBounds& bounds);

    mutable std::mutex lock;
    std::map<std::string, double> entries;
};
