#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The pieces of the machine's information texts (packet 0x90) that the state
// manager keeps or announces. Each reader looks at the whole text and gives
// nothing when its piece is absent.
namespace information_report {

// "VCAL succeeded" (true) or "VCAL failed" (false), in any case; failure wins.
std::optional<bool> visionCalibrationOutcome(const QString& text);

struct SpecialToolNotice
{
    int tool = 0;
    bool installing = false; // clamped rather than released
};

// "T<n> has [been] successfully clamped|released", in any case.
std::optional<SpecialToolNotice> specialTool(const QString& text);

// The digits of "time = <digits>".
std::optional<QString> timeDigits(const QString& text);

// The dotted number of "version = 1.2[.3...]".
std::optional<QString> firmwareVersion(const QString& text);

struct ModelLine
{
    QString name;
    int number = 0;           // 0 (an unknown model) when absent or not a number
    std::optional<int> flags; // present from the third part on; 0 when not a number
};

// "model = <name>, <number>, <flags>" (also matched as "...del = ..."),
// parts split at commas with the blanks round them.
std::optional<ModelLine> modelLine(const QString& text);

// The letters and digits of "ftype = <type>".
std::optional<QString> fileType(const QString& text);

// The trimmed text between the first and the second '=' (to the end without
// a second).
QString valueAfterEquals(const QString& text);

} // namespace information_report
