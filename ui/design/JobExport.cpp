/*
 * Stands between a choice of toolpaths and a written G-code file, whether it is saved by the user
 * or sent to the machine. Both ways run the same chain: unsafe heights refuse outright, missing
 * operations are asked about, stale toolpaths are taken out of a working copy, then part
 * collisions, laser burns and cuts off the stock are asked about. The first refusal or Cancel ends
 * the run before a file is written. The `send` flag changes the wording, not the checks.
 * Afterwards one way asks for a path and remembers its folder, while the other uses a fixed folder
 * and passes the path on.
 */
#include "ui/design/JobExport.h"

#include "base/AppSettings.h"
#include "base/FileDialogStart.h"
#include "model/Coordinates.h"
#include "model/OperationVerdict.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/JobFileName.h"
#include "ui/design/LeftOutOperations.h"
#include "ui/operations/checks/SafeHeights.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"
#include "workspace/StaleCards.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStringList>

// The texts keep the page's translation context (CutterPathDesignArea::tr).

namespace {

// Read by exportPaths to start the save dialog, and set again once a job has been written.
const char* const kPreviousExportKey = "Project/previousExport";

// "Name: sentence", as its card says it, for each toolpath `which` picks
// by the job's verdict on it.
template <typename Which> QStringList verdictLines(const QList<Paths*>& paths, Which which)
{
    // The paths go to verdictFindings one at a time, so the predicate decides on each and the
    // lines keep the order of the list.
    QStringList lines;
    for (Paths* path : paths)
        if (path && which(*path))
            lines << verdictFindings({path});
    return lines;
}

} // namespace

// True means stop, the reverse of the confirm methods below, and the box offers no way to go on. A
// toolpath with several findings gets a line for each, so its name can appear more than once.
bool JobExport::refusesSafeHeights(const QList<Paths*>& paths, bool send) const
{
    const bool fourAxis = ProjectManager::getInstance().getProjectInfo().b4DType;
    QStringList lines;
    for (const Paths* path : paths)
        if (path)
            for (const QString& finding : safeheights::findings(*path, fourAxis))
                lines << path->getPathName() + QStringLiteral(": ") + finding;
    if (lines.isEmpty())
        return false;
    MyMessageBox::warning(
        m_parent, CutterPathDesignArea::tr("Warning"),
        (send ? CutterPathDesignArea::tr("The job is not sent: these toolpaths would rapid "
                                         "through the stock:\n%1")
              : CutterPathDesignArea::tr("The job is not written: these toolpaths would rapid "
                                         "through the stock:\n%1"))
                .arg(lines.join(QLatin1Char('\n'))) +
            QStringLiteral("\n\n") +
            CutterPathDesignArea::tr("Raise the heights on the operation's Safe Position panel "
                                     "and calculate it again."));
    return true;
}

// `paths` must still hold the stale toolpaths here, or they would be listed as missing and then
// named again by leaveOutStale. With A, B and C in the system and A and a stale B chosen, this box
// names C and the next one names B.
bool JobExport::confirmWholeJob(const QList<Paths*>& paths, bool send) const
{
    const Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    const QStringList lines = system ? leftOutOperations(system->getPath(), paths) : QStringList();
    if (lines.isEmpty())
        return true;
    return askWriteAnyway(
        CutterPathDesignArea::tr("The job leaves out these operations:\n%1\n\nThe part is not "
                                 "finished without them. Calculate them and choose them for the "
                                 "job, or write the job without them.")
            .arg(lines.join(QLatin1Char('\n'))),
        send);
}

// Sorts the toolpaths by verdict into up to three paragraphs and asks once for all of them, so the
// user never clicks through a box per verdict.
bool JobExport::confirmPartCollisions(const QList<Paths*>& paths, bool send) const
{
    // A board's copper left joined is no tool in the part: said as it is.
    const QStringList joined = verdictLines(paths, copperStaysJoined);
    // A red verdict that comes from joined copper is kept out of this list, because it already
    // stands in the first one under its own wording.
    const QStringList red = verdictLines(paths, [](const Paths& path) {
        return verdictShown(path) == VerdictShown::Red && !copperStaysJoined(path);
    });
    const QStringList named = verdictLines(
        paths, [](const Paths& path) { return verdictShown(path) == VerdictShown::Named; });
    if (joined.isEmpty() && red.isEmpty() && named.isEmpty())
        return true;
    QStringList text;
    if (!joined.isEmpty())
        text << CutterPathDesignArea::tr("The copper stays joined in these toolpaths:\n%1")
                    .arg(joined.join(QLatin1Char('\n')));
    if (!red.isEmpty())
        text << CutterPathDesignArea::tr("The tool meets the part in these toolpaths:\n%1")
                    .arg(red.join(QLatin1Char('\n')));
    if (!named.isEmpty())
        text << CutterPathDesignArea::tr("These toolpaths leave material standing where a "
                                         "cutter of the job reaches:\n%1")
                    .arg(named.join(QLatin1Char('\n')));
    // One closing sentence follows the paragraphs, chosen by the gravest group present: a tool in
    // the part, then joined copper, then standing material. With one red and one named toolpath
    // both paragraphs appear, but the text ends on the cut into the part.
    if (!red.isEmpty())
        text << CutterPathDesignArea::tr("The machine would cut into the part. Check the "
                                         "toolpaths, or write the job as it is.");
    else if (!joined.isEmpty())
        text << CutterPathDesignArea::tr("The board would keep those copper items joined. Check "
                                         "the toolpaths, or write the job as it is.");
    else
        text << CutterPathDesignArea::tr("The machine would not make the part. Check the "
                                         "toolpaths, or write the job as it is.");
    return askWriteAnyway(text.join(QStringLiteral("\n\n")), send);
}

bool JobExport::confirmBurnsOnStock(const QList<Paths*>& paths, bool send) const
{
    // Nothing can be measured without the facade. Passing is no permission to write, since both
    // callers stop on the same missing facade before the export call.
    if (!m_facade)
        return true;
    QStringList lines;
    for (Paths* path : paths) {
        // A null entry counts as 0.0 and so never reaches the getPathName call below. An overrun
        // of 0.008 mm passes unmentioned, while 0.25 mm is listed as "0.250 mm".
        const double beyond = path ? m_facade->operationBurnBeyondStock(path) : 0.0;
        // The fit check's own allowance.
        if (beyond > 0.01)
            lines << CutterPathDesignArea::tr("%1: %2 mm beyond the stock's sides")
                         .arg(path->getPathName(), QString::number(beyond, 'f', 3));
    }
    if (lines.isEmpty())
        return true;
    return askWriteAnyway(
        CutterPathDesignArea::tr("The laser burns past the stock in these toolpaths:\n%1\n\n"
                                 "The beam would burn whatever lies beside the stock. Fit the "
                                 "job on the stock in the set-up panel, or write the job as "
                                 "it is.")
            .arg(lines.join(QLatin1Char('\n'))),
        send);
}

// Works like confirmBurnsOnStock but asks the facade for the cutter's overrun, a separate measure.
// A job can therefore raise both questions, one after the other.
bool JobExport::confirmCutsOnStock(const QList<Paths*>& paths, bool send) const
{
    if (!m_facade)
        return true;
    QStringList lines;
    for (Paths* path : paths) {
        const double beyond = path ? m_facade->operationCutBeyondStock(path) : 0.0;
        // The laser's allowance: a hundredth is a rounding, not a cut.
        if (beyond > 0.01)
            lines << CutterPathDesignArea::tr("%1: the cutter runs %2 mm past the stock's sides")
                         .arg(path->getPathName(), QString::number(beyond, 'f', 3));
    }
    if (lines.isEmpty())
        return true;
    return askWriteAnyway(
        CutterPathDesignArea::tr("The cutter leaves the stock in these toolpaths:\n%1\n\n"
                                 "Below the stock's top it would cut whatever stands beside the "
                                 "stock (a clamp, the bed). Move the drawings onto the stock or "
                                 "fit the stock in the set-up panel, or write the job as it is.")
            .arg(lines.join(QLatin1Char('\n'))),
        send);
}

// Edits the caller's list, which is why both callers pass a copy. It runs before the collision and
// stock checks so that those ask only about toolpaths that will really be written.
bool JobExport::leaveOutStale(QList<Paths*>& paths, bool send) const
{
    // Checked now, whatever the cards and the export dialog were last shown
    // with: a change made since (by an event the dialog let through) counts.
    if (Scene* scene = m_facade ? m_facade->getScene() : nullptr)
        StaleCards::check(*scene, ProjectManager::getInstance().getProjectInfo());
    QStringList lines;
    // Runs from the end because removeAt shifts the later entries down, and prepend puts the lines
    // back into job order. With A and C stale in A, B, C, it takes out C, then A, lists A before C
    // and leaves B.
    for (int i = paths.size() - 1; i >= 0; --i)
        if (paths[i] && paths[i]->getPathState() == PathState::Stale) {
            // The line is built before the removal, as paths[i] names another entry, or none,
            // afterwards.
            lines.prepend(paths[i]->getPathName() + QStringLiteral(": ") +
                          paths[i]->getStaleReason());
            paths.removeAt(i);
        }
    if (lines.isEmpty())
        return true;
    const QString text =
        CutterPathDesignArea::tr("These toolpaths are left out of the job:\n%1\n\nGenerate "
                                 "them again to include them.")
            .arg(lines.join(QLatin1Char('\n')));
    // With nothing left there is no choice to offer, so this is a plain warning and the run ends.
    if (paths.isEmpty()) {
        MyMessageBox::warning(m_parent, CutterPathDesignArea::tr("Warning"),
                              text + QStringLiteral("\n\n") +
                                  CutterPathDesignArea::tr("No toolpath is left to write."));
        return false;
    }
    // The button says what going on means here: the stale toolpaths stay out whatever the user
    // answers.
    return askWriteAnyway(text, send,
                          send ? CutterPathDesignArea::tr("Send Without Them")
                               : CutterPathDesignArea::tr("Export Without Them"));
}

bool JobExport::askWriteAnyway(const QString& text, bool send, const QString& goOnText) const
{
    MyMessageBox box(MyMessageBox::Warning, CutterPathDesignArea::tr("Warning"), text,
                     QMessageBox::NoButton, m_parent);
    const QString anyway =
        send ? CutterPathDesignArea::tr("Send Anyway") : CutterPathDesignArea::tr("Export Anyway");
    QPushButton* goOn =
        box.addButton(goOnText.isEmpty() ? anyway : goOnText, MyMessageBox::AcceptRole);
    QPushButton* cancel =
        box.addButton(CutterPathDesignArea::tr("Cancel"), MyMessageBox::RejectRole);
    // Enter on an untouched box must not let a doubtful job through, so Cancel holds the default.
    box.setDefaultButton(cancel);
    // clickedButton has an answer only after the box has run, so the comparison below has to
    // follow this call.
    ModalSeam::execBox(box, box.modalRecord());
    // Cancel and a closed box write nothing.
    return box.clickedButton() == goOn;
}

QString JobExport::defaultName() const
{
    ProjectManager& manager = ProjectManager::getInstance();
    const Coordinates* system = manager.getCurCoordinates();
    const ProjectInfo& project = manager.getProjectInfo();
    // A clock given to setClock replaces the wall clock, which makes the file name predictable.
    const QTime now = m_clock ? m_clock() : QTime::currentTime();
    return JobFileName::defaultName(project.strProjectName, system ? system->getName() : QString(),
                                    project.b4DType, now);
}

// Each step can end the run, and the file dialog comes last so that the user picks a place only
// for a job that will be written.
void JobExport::exportPaths(const QList<Paths*>& chosen)
{
    if (chosen.isEmpty() || !ProjectManager::getInstance().getCurCoordinates())
        return;
    // The whole job is asked about first, on what was chosen: the stale
    // ones among it are said as left out next.
    if (refusesSafeHeights(chosen, false) || !confirmWholeJob(chosen, false))
        return;
    // The chosen list stays as it was; leaveOutStale shortens this copy, and the copy is what gets
    // written.
    QList<Paths*> paths = chosen;
    // The `||` chain keeps the questions in order and asks no further one after the first Cancel.
    if (!leaveOutStale(paths, false) || !confirmPartCollisions(paths, false) ||
        !confirmBurnsOnStock(paths, false) || !confirmCutsOnStock(paths, false))
        return;
    // The folder of the last export (kept with its "/"), else documents.
    const QString folder = filedialogstart::startPath(
        AppSettings::openConfig()->value(QString::fromLatin1(kPreviousExportKey)).toString());
    const QString path = ModalSeam::getSaveFileName(
        m_parent, CutterPathDesignArea::tr("save path File"), folder + defaultName(),
        CutterPathDesignArea::tr("gcode File(*.nc)"));
    // An empty path means the save dialog was cancelled, so nothing is written and no message is
    // shown.
    if (path.isEmpty())
        return;
    QString error;
    if (!m_facade || !m_facade->exportToolPaths(paths, path, false, &error)) {
        // The folder is remembered only for a job that was written.
        MyMessageBox::warning(m_parent, CutterPathDesignArea::tr("Warning"), error);
        return;
    }
    // absolutePath ends without a slash, and the default name is appended straight to the folder
    // when the dialog opens. Saving /jobs/a.nc therefore stores "/jobs/".
    AppSettings::openConfig()->setValue(QString::fromLatin1(kPreviousExportKey),
                                        QFileInfo(path).absolutePath() + QLatin1Char('/'));
}

// Same checks as exportPaths, but no file dialog: the folder and the name are both set by the
// program, and the remembered export folder is left alone.
void JobExport::sendToMachine(const QList<Paths*>& chosen)
{
    if (!ProjectManager::getInstance().getCurCoordinates())
        return;
    // The whole job is asked about first, on what was chosen: the stale
    // ones among it are said as left out next.
    if (refusesSafeHeights(chosen, true) || !confirmWholeJob(chosen, true))
        return;
    QList<Paths*> paths = chosen;
    if (!leaveOutStale(paths, true) || !confirmPartCollisions(paths, true) ||
        !confirmBurnsOnStock(paths, true) || !confirmCutsOnStock(paths, true))
        return;
    const QString folder = AppSettings::appDataDir() + QStringLiteral("/GCodes");
    // mkpath makes missing parent folders too and also succeeds when the folder is already there,
    // so a false result is a real failure.
    if (!QDir().mkpath(folder)) {
        MyMessageBox::warning(
            m_parent, CutterPathDesignArea::tr("Warning"),
            CutterPathDesignArea::tr("Cannot create the folder \"%1\".").arg(folder));
        return;
    }
    // defaultName cleans separators out of both name parts, so the file lands directly in this
    // folder.
    const QString path = folder + QLatin1Char('/') + defaultName();
    QString error;
    if (!m_facade || !m_facade->exportToolPaths(paths, path, false, &error)) {
        MyMessageBox::warning(m_parent, CutterPathDesignArea::tr("Warning"), error);
        return;
    }
    // Reached only after a successful export, so the receiver can count on the file having been
    // written. The callback must be set, as calling an empty std::function throws.
    m_sent(path);
}
