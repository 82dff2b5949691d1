#pragma once
// A Design page stand-in for the strategies' set-up: it records the calls
// in order and the pages asked for, keeps the pages handed to it, and hands
// out fixed sets of picture layers, selected models and rotary supports.

#include "schemes/core/ISchemeContext.h"
#include "schemes/core/SchemeStepConfig.h"

#include <QStringList>
#include <QWidget>

#include <memory>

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
    void autoSelectModels(std::vector<std::string>& ids, int& count) override
    {
        calls << QStringLiteral("autoSelect");
        ids.insert(ids.end(), modelIds.begin(), modelIds.end());
        count += static_cast<int>(modelIds.size());
    }
    SchemeStepWidget* addSchemePage(const SchemeStepConfig& config) override
    {
        calls << QStringLiteral("page %1").arg(static_cast<int>(config.pathType));
        pages.push_back(config);
        return nullptr;
    }
    void addSchemeWidget(QWidget* page, bool connect) override
    {
        calls << QStringLiteral("widget %1 %2").arg(page->metaObject()->className()).arg(connect);
        widgets.emplace_back(page);
    }
    void initCustomMode(bool) override { calls << QStringLiteral("custom"); }
    void getAllImageModelMeshes(std::vector<std::string>& ids, int& count) override
    {
        calls << QStringLiteral("images");
        ids.insert(ids.end(), imageIds.begin(), imageIds.end());
        count += static_cast<int>(imageIds.size());
    }
    void prepareSchemeExecutionViewForToolpathGeneration() override {}
    void restoreSchemeExecutionViewAfterToolpathGenerationFailure() override {}
    std::vector<std::string> get4DReliefSupportMeshes() override
    {
        calls << QStringLiteral("supports");
        return supportIds;
    }
    std::shared_ptr<SchemeScenePort> pageScene() override { return scene; }

    QStringList calls;
    std::vector<SchemeStepConfig> pages;
    std::vector<std::string> imageIds;
    std::vector<std::string> modelIds;
    std::vector<std::string> supportIds;
    std::shared_ptr<SchemeScenePort> scene;        // what the pages handed to it work on
    std::vector<std::unique_ptr<QWidget>> widgets; // as the page owns them
};
