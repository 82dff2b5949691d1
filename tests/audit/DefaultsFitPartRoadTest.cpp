// The stock a guided road starts with, against parts it cannot hold, by hand
// in the program's window from a fresh data folder with every value at its
// default: turned parts as long as the default bar or longer (the rotary
// road's Auto Tab adds its support beyond the part's end) and height fields
// taller than the default block. The fit question proposes the stock that
// holds the part, the user presses Apply once, and the road goes on to its
// toolpaths with the part inside the stock and no second question.

#include "tests/audit/AuditRoads.h"

#include "ui/design/ModelStockFit.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

void writeStl(const std::string& path, const std::vector<glm::vec3>& corners)
{
    std::ofstream out(path, std::ios::binary);
    const std::string header(80, '\0');
    out.write(header.data(), 80);
    const auto count = static_cast<std::uint32_t>(corners.size() / 3);
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const float normal[3] = {0.0f, 0.0f, 0.0f};
        out.write(reinterpret_cast<const char*>(normal), 12);
        for (std::size_t k = 0; k < 3; ++k)
            out.write(reinterpret_cast<const char*>(&corners[i + k]), 12);
        const std::uint16_t attribute = 0;
        out.write(reinterpret_cast<const char*>(&attribute), 2);
    }
}

// A part turned about X, 100 to 115 mm long, with a belly and a groove;
// its radius stays within the default bar's.
std::vector<glm::vec3> turnedPart(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float length = 100.0f + 15.0f * unit(random);
    const float base = 5.0f + 2.0f * unit(random);
    const float belly = 1.0f + 1.5f * unit(random);
    const float groove = length * (0.3f + 0.4f * unit(random));
    const auto radius = [&](float x) {
        const float r = base + belly * std::sin(3.14159265f * x / length);
        return std::fabs(x - groove) < 3.0f ? r - 1.0f : r;
    };
    constexpr int kSides = 64;
    const int steps = static_cast<int>(length);
    const auto at = [&](int i, int k) {
        const float x = length * static_cast<float>(i) / static_cast<float>(steps);
        const float a = 2.0f * 3.14159265f * static_cast<float>(k % kSides) / kSides;
        return glm::vec3(x, radius(x) * std::cos(a), radius(x) * std::sin(a));
    };
    std::vector<glm::vec3> out;
    for (int i = 0; i < steps; ++i)
        for (int k = 0; k < kSides; ++k)
            out.insert(out.end(), {at(i, k), at(i + 1, k), at(i + 1, k + 1), at(i, k),
                                   at(i + 1, k + 1), at(i, k + 1)});
    for (int k = 0; k < kSides; ++k) {
        out.insert(out.end(), {glm::vec3(0.0f), at(0, k + 1), at(0, k)});
        out.insert(out.end(), {glm::vec3(length, 0.0f, 0.0f), at(steps, k), at(steps, k + 1)});
    }
    return out;
}

// A height field 11 to 16 mm tall on a 40 to 80 by 30 to 60 mm base, a
// dome on its top.
std::vector<glm::vec3> tallHeightField(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float sizeX = 40.0f + 40.0f * unit(random);
    const float sizeY = 30.0f + 30.0f * unit(random);
    const float height = 11.0f + 5.0f * unit(random);
    const auto h = [&](float x, float y) {
        const float dx = x / sizeX - 0.5f, dy = y / sizeY - 0.5f;
        return height - 2.0f + 2.0f * std::exp(-8.0f * (dx * dx + dy * dy));
    };
    constexpr int n = 40;
    const auto top = [&](int i, int j) {
        const float x = sizeX * static_cast<float>(i) / n, y = sizeY * static_cast<float>(j) / n;
        return glm::vec3(x, y, h(x, y));
    };
    const auto low = [&](int i, int j) {
        return glm::vec3(sizeX * static_cast<float>(i) / n, sizeY * static_cast<float>(j) / n,
                         0.0f);
    };
    std::vector<glm::vec3> out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            out.insert(out.end(), {top(i, j), top(i + 1, j), top(i + 1, j + 1), top(i, j),
                                   top(i + 1, j + 1), top(i, j + 1)});
            out.insert(out.end(), {low(i, j), low(i + 1, j + 1), low(i + 1, j), low(i, j),
                                   low(i, j + 1), low(i + 1, j + 1)});
        }
    for (int i = 0; i < n; ++i) {
        out.insert(out.end(),
                   {low(i, 0), low(i + 1, 0), top(i + 1, 0), low(i, 0), top(i + 1, 0), top(i, 0)});
        out.insert(out.end(),
                   {low(i, n), top(i + 1, n), low(i + 1, n), low(i, n), top(i, n), top(i + 1, n)});
        out.insert(out.end(),
                   {low(0, i), top(0, i + 1), low(0, i + 1), low(0, i), top(0, i), top(0, i + 1)});
        out.insert(out.end(),
                   {low(n, i), low(n, i + 1), top(n, i + 1), low(n, i), top(n, i + 1), top(n, i)});
    }
    return out;
}

struct FitCase
{
    const char* mode;
    bool rotary;
    std::uint32_t seed;
};

std::string caseName(const testing::TestParamInfo<FitCase>& info)
{
    return std::string(info.param.rotary ? "rotary" : "relief") + "_" +
           std::to_string(info.param.seed);
}

bool isFitQuestion(const ModalSeam::BoxRecord& record)
{
    return record.text.contains(QLatin1String("does not fit its stock"));
}

class DefaultsFitPart : public auditroad::GuidedRoad, public ::testing::WithParamInterface<FitCase>
{
protected:
    // The fit question's Apply clicked on the real box; every other box
    // goes to the road's own script.
    void answerTheFitQuestionWithApply()
    {
        scripted =
            ModalSeam::setBoxAnswerer([this](QDialog& box, const ModalSeam::BoxRecord& record) {
                if (!isFitQuestion(record))
                    return scripted(box, record);
                script.boxes.push_back(record);
                QPushButton* apply = nullptr;
                for (QPushButton* button : box.findChildren<QPushButton*>())
                    if (button->text() == QLatin1String("Apply"))
                        apply = button;
                if (!apply)
                    return 0;
                box.show();
                applyClicked = byhand::click(apply);
                // What Apply alone did, once the question's caller has taken
                // the stock and before anything else can change it.
                QTimer::singleShot(0, [this] {
                    outsideAfterApply =
                        ModelStockFit::outsideProjectStock(*Interaction::getInstance(), modelIds());
                });
                return box.result();
            });
    }
    void TearDown() override
    {
        if (scripted)
            ModalSeam::setBoxAnswerer(std::move(scripted));
        auditroad::GuidedRoad::TearDown();
    }
    static std::vector<std::string> modelIds()
    {
        std::vector<std::string> ids;
        for (const Graphics* model : auditroad::project().lst3DModels)
            for (const std::string& id : model->getMeshesUuidList())
                ids.push_back(id);
        return ids;
    }
    ModalSeam::BoxAnswerer scripted;
    QString outsideAfterApply = QStringLiteral("(not asked)");
    bool applyClicked = false;
};

TEST_P(DefaultsFitPart, TheFitQuestionTakesTheStockThatHoldsThePart)
{
    const FitCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file =
        folder.path().toStdString() + "/part-" + std::to_string(c.seed) + ".stl";
    writeStl(file, c.rotary ? turnedPart(c.seed) : tallHeightField(c.seed));
    const std::string where = std::string(c.mode) + ", seed " + std::to_string(c.seed);
    ASSERT_TRUE(startWithPart(QString::fromUtf8(c.mode), QString::fromStdString(file), !c.rotary))
        << where;
    answerTheFitQuestionWithApply();
    ASSERT_TRUE(walkToToolpaths()) << where << boxTexts();
    byhand::saveGrab(window, QStringLiteral("toolpaths"));

    int questions = 0;
    for (const ModalSeam::BoxRecord& record : script.boxes)
        if (isFitQuestion(record)) {
            ++questions;
            EXPECT_TRUE(record.buttons.contains(QStringLiteral("Apply")))
                << where << ": " << record.text.toStdString();
        }
    EXPECT_EQ(questions, 1) << where << ": the default stock cannot hold the part; asked "
                            << questions << " times" << boxTexts();
    EXPECT_TRUE(applyClicked) << where;
    EXPECT_EQ(outsideAfterApply.toStdString(), "") << where << ": after Apply";
    EXPECT_EQ(
        ModelStockFit::outsideProjectStock(*Interaction::getInstance(), modelIds()).toStdString(),
        "")
        << where;
    EXPECT_GT(auditroad::generatedOperations(), 0) << where;
}

INSTANTIATE_TEST_SUITE_P(Roads, DefaultsFitPart,
                         ::testing::Values(FitCase{"4-Axis Rotary Carving", true, 1},
                                           FitCase{"4-Axis Rotary Carving", true, 2},
                                           FitCase{"3-Axis Relief Carving", false, 1},
                                           FitCase{"3-Axis Relief Carving", false, 2}),
                         caseName);

} // namespace
