/*
 * Drives a real MotionController and turns what comes out of it into plain text that a test can
 * compare. Moves go in through motion; the lines it sends land in port, and each connected signal
 * appends one string to events at the moment it fires. The SafetyManager is optional, and without
 * it the controller is given a null pointer. Tests clear events and port.lines between moves,
 * since both only grow.
 */
#pragma once
// A motion controller over a recording port, with its signals written down
// as text in the order they came.

#include "machine/control/MotionController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CommandNumberText.h"
#include "tests/machine/control/ManagerTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace manager_test {

// A travel refusal without the range it names at its end
// ("Jog refused: X would leave its travel range (-10.000 to 10.000 mm)").
inline std::string withoutRange(const std::string& refusal)
{
    // An empty refusal, or one without a bracket, comes back unchanged; the npos test stands first
    // so that the ending is looked at only when a bracket was found. The ending "mm)" keeps other
    // bracketed remarks in place.
    const size_t range = refusal.rfind(" (");
    return range == std::string::npos || refusal.compare(refusal.size() - 3, 3, "mm)") != 0
               ? refusal
               : refusal.substr(0, range);
}

struct MotionRig
{
    explicit MotionRig(bool withSafetyManager)
    {
        if (withSafetyManager)
            safety = std::make_unique<SafetyManager>();
        // The safety manager has to exist by now, because the controller takes the raw pointer
        // while the rig keeps ownership.
        motion = std::make_unique<MotionController>(&port, safety.get());
        recorder.attach(*motion, false);
        if (safety)
            recorder.attach(*safety, false);
        MotionController* m = motion.get();
        // Every connected lambda holds a copy of note, and with it the address of this rig, so the
        // rig must stay where it was built; a helper that hands one out passes a unique_ptr.
        auto note = [this](std::string text) { events.push_back(std::move(text)); };
        QObject::connect(m, &MotionController::moveStarted,
                         [note](const QString& c) { note("started " + c.toStdString()); });
        QObject::connect(m, &MotionController::moveCompleted,
                         [note](const QString& c) { note("completed " + c.toStdString()); });
        QObject::connect(m, &MotionController::moveFailed,
                         [note](const QString& label, const QString& error) {
                             note("failed " + label.toStdString() + ": " + error.toStdString());
                         });
        QObject::connect(m, &MotionController::jogStarted, [note](char axis, double distance) {
            note(std::string("jogStarted ") + axis + " " +
                 command_number::fixedDecimals(distance, 6));
        });
        QObject::connect(m, &MotionController::jogCompleted,
                         [note](char axis) { note(std::string("jogCompleted ") + axis); });
        QObject::connect(m, &MotionController::motionStopped, [note] { note("stopped"); });
        QObject::connect(m, &MotionController::coordinateModeChanged, [note](bool absolute) {
            note(absolute ? "mode absolute" : "mode relative");
        });
        QObject::connect(m, &MotionController::unitModeChanged,
                         [note](bool inch) { note(inch ? "inch" : "mm"); });
        QObject::connect(m, &MotionController::feedrateChanged, [note](double feed) {
            note("feed " + command_number::fixedDecimals(feed, 6));
        });
        QObject::connect(m, &MotionController::safetyCheckFailed,
                         [note](const QString& reason) { note("safety " + reason.toStdString()); });
    }
    ~MotionRig()
    {
        motion.reset(); // before the port and the safety manager it points at
    }

    bool hasEvent(const std::string& text) const
    {
        return std::find(events.begin(), events.end(), text) != events.end();
    }

    // Members are destroyed from the bottom up, so home is there before the managers are built and
    // goes after them.
    TempHome home;
    Recorder recorder; // outlives the managers, which log as they go
    std::vector<std::string> events;
    RecordingPort port;
    std::unique_ptr<SafetyManager> safety;
    std::unique_ptr<MotionController> motion;
};

} // namespace manager_test
