#pragma once
// The process-wide hub of typed signals through which the 3D engine, the
// undo commands, the loaders and the generators tell the user interface what
// happened. Each signal guards its own slot list; slots run synchronously on
// the emitting thread, in connection order, outside that lock, so a slot may
// connect or emit. Reference arguments are written back to the emitter.

#include "scene/Image_Attr.h"
#include "scene/SigMessages.h"

#include <QString>

#include <boost/signals2/signal.hpp>

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Mesh;
// The work-origin choice of a coordinate system (the operation model's).
enum OriginPoint : int32_t;

class Sigs
{
public:
    template <typename... Args> using Signal = boost::signals2::signal<void(Args...)>;

    // The hub, made on first use (on the GUI thread, before any listener).
    static Sigs* get();
    // Destroys the hub; a later get() makes a fresh one.
    static void release();

    Sigs() = default;
    Sigs(const Sigs&) = delete;
    Sigs& operator=(const Sigs&) = delete;
    virtual ~Sigs();

    Signal<MessageTranslate> sigTranslate;
    Signal<MessageRotate> sigRotate;
    Signal<MessageScale> sigScale;
    Signal<MessageTransform> sigTransform;
    Signal<std::vector<Mesh*>> sigSelectMeshes;
    Signal<std::vector<Mesh*>> sigSelectEndMeshes;
    Signal<std::vector<Mesh*>> sigMeshListSpare;
    Signal<std::vector<Mesh*>, bool> sigSelectionChanged;
    Signal<Mesh*> sigAddSprite;
    Signal<Image_Attr> sigImageAttr;
    Signal<Mesh*> sigMeshSpare;
    Signal<bool> sigFlagSpareA;
    Signal<Mesh*> sigAlignSourcePicked;
    Signal<Mesh*> sigAlignTargetPicked;
    Signal<std::string> sigRemovedMeshId;
    Signal<int> sigIntSpareA;
    Signal<int> sigLoadProgress;
    Signal<bool> sigFlagSpareB;
    Signal<QString, int> sigProgressStage;
    Signal<int> sigProgress;
    Signal<bool> sigProgressVisible;
    Signal<int> sigIntSpareB;
    Signal<glm::vec3> sigGridChanged;
    Signal<int> sigIntSpareC;
    Signal<> sigNotifySpare;
    Signal<OriginPoint&> sigOriginPoint;
    Signal<std::map<int, std::string>, std::vector<glm::vec3>, bool, std::vector<std::string>>
        sigModelLayersChanged;
    Signal<Mesh*> sigModelCreated;
    Signal<Mesh*, int&> sigModelPasted;
    Signal<Mesh*, int&> sigModelMirrored;
    Signal<> sigProjectObjectsChanged;

    static Sigs* sig;
};
