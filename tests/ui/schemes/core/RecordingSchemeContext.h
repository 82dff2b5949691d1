/*
 * Lets a test run a strategy's set-up without a page and then compare what it did as plain text.
 * Calls worth checking add a line to calls, with flags and enum values written as numbers; the
 * others do nothing. A test fills imageIds beforehand to decide which layers the set-up finds.
 */
#pragma once
// A Design page stand-in for the strategies' set-up: it records the calls
// in order and the pages asked for, and hands out a fixed set of picture
// layers.

#include "ui/schemes/core/ISchemeContext.h"
#include "ui/schemes/core/SchemeStepConfig.h"

#include <QStringList>

class RecordingSchemeContext : public ISchemeContext
{
public:
    void editCoordinate(bool showTop, bool fourAxis, OriginPoint origin) override
    {
        calls << QStringLiteral("editCoordinate %1 %2 %3")
                     .arg(showTop)
                     .arg(fourAxis)
                     .arg(static_cast<int>(origin));
    }
    void importModelFiles(const QList<QString>& files) override
    {
        calls << QStringLiteral("import ") + QStringList(files).join(QLatin1Char(','));
    }
    void autoSelectModels(std::vector<std::string>&, int&) override {}
    // Returns null since no step widget is built; code under test has to cope with that. The
    // config is kept whole for closer checks.
    SchemeStepWidget* addSchemePage(const SchemeStepConfig& config) override
    {
        calls << QStringLiteral("page %1").arg(static_cast<int>(config.pathType));
        pages.push_back(config);
        return nullptr;
    }
    void addSchemeWidget(QWidget*, bool) override {}
    void initCustomMode(bool) override { calls << QStringLiteral("custom"); }
    void getAllImageModelMeshes(std::vector<std::string>& ids, int& count) override
    {
        calls << QStringLiteral("images");
        // Appends and adds to the count, so ids the caller already holds stay.
        ids.insert(ids.end(), imageIds.begin(), imageIds.end());
        count += static_cast<int>(imageIds.size());
    }
    void prepareSchemeExecutionViewForToolpathGeneration() override {}
    void restoreSchemeExecutionViewAfterToolpathGenerationFailure() override {}
    std::vector<std::string> get4DReliefSupportMeshes() override { return {}; }

    QStringList calls;
    std::vector<SchemeStepConfig> pages;
    std::vector<std::string> imageIds;
};
