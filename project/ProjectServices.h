#pragma once
// What the project manager needs from the layers above it. The scene facade
// writes and reads the binary scene file and renders the thumbnail; the
// shell shows warning boxes. They install these when they start. Until
// then no scene is written or loaded, no thumbnail is rendered and warnings
// only go to the log.

#include <QString>

#include <functional>
#include <string>

struct ProjectServices
{
    // Writes the whole scene as the binary scene file at the path; false
    // with a readable `error`, and any old file kept, when it cannot.
    std::function<bool(const QString& path, QString& error)> saveScene;
    // The bytes saveScene writes, for the auto-save to compare with the set
    // it has in place; false with a readable `error` when there is no scene.
    std::function<bool(std::string& bytes, QString& error)> sceneBytes;
    // Replaces the scene with the file's content and clears the undo history;
    // false with a readable `error`, and nothing changed, when the file
    // cannot be read as a scene.
    std::function<bool(const QString& path, QString& error)> loadScene;
    // Renders the models off screen (800 x 600) and stores a PNG at the path;
    // may run a nested event loop. False with a readable `error` when no
    // picture was written.
    std::function<bool(const QString& path, QString& error)> saveProjectImg;
    // A modal warning box with one OK button.
    std::function<void(const QString& title, const QString& text)> showWarning;
};
