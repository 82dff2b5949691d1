/*
 * Runs gerbv to convert a drill file to RS-274X, then reads the result line by line into holes and
 * slots in millimetres. Units, decimals, aperture sizes, the current size and the last position
 * are kept from line to line, so a header line must come before the coordinates it governs. A
 * flash becomes a hole, and a move followed by a draw becomes a slot. Only the line forms tested
 * for are understood; others are passed over.
 */
#include "tests/import/gerber/GerbvDrill.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>

namespace drilltest {

namespace {

// The integer after `letter` in `line`, scaled by 10^-decimals; false
// when the letter is absent.
bool gerbvCoordinate(const std::string& line, char letter, int decimals, double& value)
{
    const std::size_t at = line.find(letter);
    if (at == std::string::npos)
        return false;
    long long n = 0;
    const char* begin = line.data() + at + 1;
    // Reading stops at the first character that is not a digit, such as the next letter. On
    // failure the caller's value is left untouched.
    if (std::from_chars(begin, line.data() + line.size(), n).ec != std::errc())
        return false;
    value = double(n) / std::pow(10.0, decimals);
    return true;
}

} // namespace

// Features are added to those already in the list.
bool gerbvDrillFeatures(const std::string& path, std::vector<DrillFeature>& features,
                        std::string& error)
{
    const QString gerbv = QStandardPaths::findExecutable(QStringLiteral("gerbv"));
    if (gerbv.isEmpty()) {
        error = "gerbv is not installed (scripts/setup installs it)";
        return false;
    }
    const std::string out = path + ".gerbv.gbr";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    // The C locale makes gerbv write decimal points, which from_chars needs.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(gerbv, {QStringLiteral("--export=rs274x"),
                          QStringLiteral("--output=") + QString::fromStdString(out),
                          QString::fromStdString(path)});
    // Also fails when gerbv does not start or runs longer than two minutes.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error = "gerbv failed: " + process.readAll().toStdString();
        return false;
    }
    std::ifstream in(out);
    std::string line;
    double scale = 25.4;
    int decimals = 6;
    std::map<int, double> sizes;
    double size = 0.0;
    double x = 0.0, y = 0.0;
    bool moved = false;
    double fromX = 0.0, fromY = 0.0;
    while (std::getline(in, line)) {
        // In "%FSLAX26Y26*%" index 6 is the count of integer digits and index 7 the decimals.
        if (line.rfind("%MOMM", 0) == 0)
            scale = 1.0;
        else if (line.rfind("%FSLAX", 0) == 0 && line.size() > 7)
            decimals = line[7] - '0';
        else if (line.rfind("%ADD", 0) == 0) {
            int code = 0;
            std::from_chars(line.data() + 4, line.data() + line.size(), code);
            const std::size_t comma = line.find(',');
            double d = 0.0;
            if (comma != std::string::npos)
                std::from_chars(line.data() + comma + 1, line.data() + line.size(), d);
            // For "%ADD10C,0.0315*%" in inches this stores 0.8001 under 10.
            sizes[code] = d * scale;
        } else if (line.rfind("G54D", 0) == 0) {
            int code = 0;
            std::from_chars(line.data() + 4, line.data() + line.size(), code);
            size = sizes[code];
        } else if (line.rfind("G01", 0) == 0 && line.find("D0") != std::string::npos) {
            double v = 0.0;
            // A coordinate missing from the line keeps its last value.
            if (gerbvCoordinate(line, 'X', decimals, v))
                x = v * scale;
            if (gerbvCoordinate(line, 'Y', decimals, v))
                y = v * scale;
            const char op = line[line.find("D0") + 2];
            if (op == '3') {
                features.push_back({x, y, x, y, size, false});
                moved = false;
            } else if (op == '2') {
                fromX = x;
                fromY = y;
                moved = true;
            } else if (op == '1' && moved) {
                // Clearing the flag means a further draw needs a new move before it can add a
                // slot.
                features.push_back({fromX, fromY, x, y, size, true});
                moved = false;
            }
        }
    }
    return true;
}

} // namespace drilltest
