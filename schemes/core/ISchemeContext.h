#pragma once
// What a scheme strategy may ask of the Design page. Strategies know no
// widget of the page: they set up the work coordinate system, import the
// files the user chose, add their pages and preselect models through this
// interface, which the page implements. The order of the operations is
// part of the interface.

#include "model/Coordinates.h"

#include <QList>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QWidget;
class SchemeScenePort;
class SchemeStepWidget;
struct SchemeStepConfig;

class ISchemeContext
{
public:
    virtual ~ISchemeContext() = default;

    // The top side (and only it) with the given origin, three- or four-axis.
    virtual void editCoordinate(bool showTop, bool fourAxis, OriginPoint origin) = 0;
    virtual void importModelFiles(const QList<QString>& files) = 0;
    // Adds the project's 3D models to the selection and appends their ids;
    // `ids` and `count` are not cleared first.
    virtual void autoSelectModels(std::vector<std::string>& ids, int& count) = 0;
    // A new page made from `config`, wired to the page and appended.
    virtual SchemeStepWidget* addSchemePage(const SchemeStepConfig& config) = 0;
    // Appends a page the strategy made itself; `connect` wires its signals.
    virtual void addSchemeWidget(QWidget* page, bool connect) = 0;
    // The custom modes: no scheme pages, straight to the operation list.
    virtual void initCustomMode(bool fourAxis) = 0;
    // Selects the image layers of the current coordinate system and gives
    // their ids; nothing without a current coordinate system.
    virtual void getAllImageModelMeshes(std::vector<std::string>& ids, int& count) = 0;
    virtual void prepareSchemeExecutionViewForToolpathGeneration() = 0;
    virtual void restoreSchemeExecutionViewAfterToolpathGenerationFailure() = 0;
    // The rotary support meshes a four-axis relief operation works on too,
    // so that the four-axis strategy never needs the page itself.
    virtual std::vector<std::string> get4DReliefSupportMeshes() = 0;
    // The workspace the pages a strategy adds work on (their scene, its
    // selection and toolpaths), shared with each page, which may outlive
    // the Design page while it is taken down; null without one.
    virtual std::shared_ptr<SchemeScenePort> pageScene() = 0;
};
