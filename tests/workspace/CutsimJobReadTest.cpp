// The plate job exported by the program, read by a separate program that
// links libcutsim as the desktop program does (shared library, public
// headers only): what the library reads must match the file.

#include "tests/support/TestPaths.h"
#include "tests/workspace/PlateJobExport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Empty pieces are kept: "a||b" gives "a", "" and "b". The result has at least one element, since
// even an empty text yields one empty piece, so front() on it is valid.
std::vector<std::string> splitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Text that does not start with a number is reported as a failure without stopping the test, and 0
// is returned. Characters after the number are ignored, so "6mm" would read as 6.
float numberOf(const std::string& text)
{
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc()) << text;
    return value;
}

// The key=value fields of a ";@KSW|KIND|..." line.
std::map<std::string, std::string> headerFields(const std::string& line)
{
    std::map<std::string, std::string> fields;
    const std::vector<std::string> parts = splitText(line, '|');
    // The first two parts are the ";@KSW" mark and the kind, so the fields start at index 2. A
    // part without "=" is skipped, and a value may itself contain "=", because the first one
    // splits it.
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::size_t eq = parts[i].find('=');
        if (eq != std::string::npos)
            fields[parts[i].substr(0, eq)] = parts[i].substr(eq + 1);
    }
    return fields;
}

} // namespace

TEST(CutsimJobRead, PlateJobThroughTheSharedLibrary)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("plate.nc");
    // A fatal assertion inside the helper merely leaves the helper; this wrapper makes the test
    // stop too, before it reads a file that may not be there.
    ASSERT_NO_FATAL_FAILURE(brenwick::test::exportPlateJob(file));

    // What the file says.
    QFile job(file);
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const std::vector<std::string> lines = splitText(job.readAll().toStdString(), '\n');
    std::vector<std::map<std::string, std::string>> toolLines;
    std::vector<std::string> markers;
    std::size_t thumbnailLine = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // rfind with position 0 tests for a prefix. The closing bar matters: without it the
        // TOOLPATH_START lines would match as tools too.
        if (line.rfind(";@KSW|TOOL|", 0) == 0)
            toolLines.push_back(headerFields(line));
        if (line.rfind(";@KSW|TOOLPATH_START|", 0) == 0)
            markers.push_back(headerFields(line).at("toolpath_number"));
        // Stored counting from 1, which leaves 0 free to mean that no thumbnail block was found.
        if (line == ";(thumbnail_image_begin)")
            thumbnailLine = i + 1;
    }
    ASSERT_EQ(toolLines.size(), 2u);
    ASSERT_EQ(markers.size(), 2u);
    ASSERT_GT(thumbnailLine, 0u);

    // What the library reads.
    QProcess reader;
    reader.start(QString::fromUtf8(brenwick::test::cutsimJobReaderPath()), {file});
    // Also false when the reader could not be started, so the exit code is checked on a process
    // that has really ended.
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    std::map<std::string, std::vector<std::string>> facts;
    std::vector<std::vector<std::string>> tools;
    for (const std::string& line : splitText(reader.readAllStandardOutput().toStdString(), '\n')) {
        // The reader prints two forms: tool lines with bars between their fields, and lines with a
        // key followed by values separated by spaces. The bars let a field hold spaces, as "flat
        // end" does.
        if (line.rfind("tool|", 0) == 0) {
            tools.push_back(splitText(line, '|'));
        } else if (!line.empty()) {
            std::vector<std::string> words = splitText(line, ' ');
            const std::string key = words.front();
            words.erase(words.begin());
            facts[key] = words;
        }
    }

    // Compared as text, so the number format counts as well. A key the reader did not print yields
    // an empty list here and fails the comparison.
    EXPECT_EQ(facts["stock"], (std::vector<std::string>{"1", "0", "0", "0", "200", "150", "10"}));
    EXPECT_EQ(facts["origin"], (std::vector<std::string>{"1", "-100", "-75", "5"}));
    ASSERT_EQ(tools.size(), toolLines.size());
    for (std::size_t t = 0; t < tools.size(); ++t) {
        const auto& fields = toolLines[t];
        const std::vector<std::string>& read = tools[t];
        // The word "tool", then number, type, diameter and profile.
        ASSERT_EQ(read.size(), 5u);
        EXPECT_EQ(read[1], fields.at("number"));
        EXPECT_EQ(read[2], "flat end");
        // Diameters are compared as numbers, since the file and the reader may write the same
        // value differently.
        const float diameter = numberOf(fields.at("diameter"));
        EXPECT_EQ(numberOf(read[3]), diameter);
        const float flute = numberOf(fields.at("flutelength"));
        std::ostringstream profile;
        const float radius = diameter / 2.0f;
        // A tool whose flute length is 0 in the file is expected with a height of 0.0001 instead.
        const float length = flute > 0.0f ? flute : 0.0001f;
        // The profile is two "radius:height" points. A diameter of 10 with a flute length of 20
        // would have to read as 5 at height 0 and 5 at height 20: a straight side.
        const std::vector<std::string> points = splitText(read[4], ' ');
        ASSERT_EQ(points.size(), 2u) << read[4];
        EXPECT_EQ(points[0], read[4].substr(0, points[0].size()));
        const std::vector<std::string> tip = splitText(points[0], ':');
        const std::vector<std::string> top = splitText(points[1], ':');
        EXPECT_EQ(numberOf(tip[0]), radius);
        EXPECT_EQ(numberOf(tip[1]), 0.0f);
        EXPECT_EQ(numberOf(top[0]), radius);
        EXPECT_EQ(numberOf(top[1]), length);
    }
    // The order counts too: the library's toolpath numbers must follow the start markers as they
    // stand in the file.
    EXPECT_EQ(facts["toolpaths"], markers) << "one toolpath number per start marker";
    ASSERT_EQ(facts["moves"].size(), 1u);
    EXPECT_GT(numberOf(facts["moves"][0]), 10.0f);
    ASSERT_EQ(facts["lastline"].size(), 1u);
    // The reader's last line must lie before the line that opens the thumbnail block, so image
    // data was not taken for moves.
    EXPECT_LT(numberOf(facts["lastline"][0]), static_cast<float>(thumbnailLine))
        << "no move from the thumbnail block";
}
