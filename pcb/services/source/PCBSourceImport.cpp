// Files chosen by the user becoming layer sources of the open project:
// archives unpacked into a private folder first, each file compared with
// the sources already present, imported into the scene and registered, or
// used to restore the lost sublayers of its identical source.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBArchiveExtraction.h"
#include "pcb/services/source/PCBImportMessages.h"

#include "import/gerber/ExcellonUnit.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/services/PcbSceneContext.h"
#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace {

using pcbsource::tr;

// State of one importFiles call, handed through the steps for archives and single files. It holds
// references to the caller's record, scheme and callback, so it must not outlive that call.
struct PCBImportRun
{
    const ProjectRecord& project;
    SchemeInfoPCB& pcb;
    QStringList* messages = nullptr;
    PcbSceneContext* interaction = nullptr;
    const PCBSourceService::DuplicateCallback& onDuplicate;
    bool changed = false;
    // Display names gathered over the whole run. importFiles turns these three lists into one
    // grouped message each, instead of a message per file.
    QStringList restored;
    QStringList duplicates;
    QStringList empty;
};

// The board layers of the project's current coordinate system.
QList<Graphics*> currentBoardLayers(const ProjectInfo& project)
{
    // A project without a system for its current angle gives an empty list, not an error.
    QList<Graphics*> layers;
    if (Coordinates* current = project.lstCoordinate.value(project.emCurMachiningAngle, nullptr))
        for (Graphics* layer : current->getGraphics())
            if (layer && static_cast<int>(layer->getType()) == pcbsource::kBoardLayerKind)
                layers.append(layer);
    return layers;
}

// Finds what an import made by comparing the current system's board layers before and after it.
// Layers put into another system, or of another kind, are not reported.
QList<Graphics*> importIntoScene(const ProjectInfo& project, PcbSceneContext* interaction,
                                 const QString& path)
{
    // Ids are compared, so a layer counts as new only if its id was not in use here before the
    // import.
    QSet<int> before;
    for (const Graphics* layer : currentBoardLayers(project))
        before.insert(layer->getId());
    interaction->importFile(path);
    QList<Graphics*> made;
    for (Graphics* layer : currentBoardLayers(project))
        if (!before.contains(layer->getId()))
            made.append(layer);
    return made;
}

// A drill file that names no unit is read in millimetres: the import says
// so, where a board from inch figures would otherwise look merely small.
bool drillFileStatesUnit(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // nothing to tell about a file that is not there
    return gerber::excellonStatesUnit(file.readAll().toStdString());
}

// Which same-named source an incoming file meets: the identical one to
// restore from, or the candidate the user is asked about.
struct SameNamed
{
    // Counts sources with the same name and the same hash; exact counts those among them that also
    // came from the same path.
    int identical = 0;
    int exact = 0;
    // Both pointers lead into the project's list of sources and hold only until that list changes,
    // so importSourceFile uses them before it registers anything.
    PCBSourceRecord* chosen = nullptr;
    PCBSourceRecord* candidate = nullptr;
    PCBSourceService::ContentMatch candidateMatch =
        PCBSourceService::ContentMatch::DifferentContent;
};

// Only sources with the same file name are considered, ignoring case and folder. The same content
// under another name is no duplicate here.
SameNamed compareWithSources(SchemeInfoPCB& pcb, const QString& hash, const QString& fileName,
                             const QString& sourceKey)
{
    using Match = PCBSourceService::ContentMatch;
    SameNamed found;
    for (PCBSourceRecord& source : pcb.sources) {
        if (QFileInfo(source.originalFileName).fileName().compare(fileName, Qt::CaseInsensitive))
            continue;
        // A hash is missing when the file could not be read, and records rebuilt from an old
        // project are given none. Equality can then be neither proved nor ruled out, which gives
        // UnverifiedContent.
        const bool bothHashed = !hash.isEmpty() && !source.importContentSha256.isEmpty();
        if (bothHashed && hash == source.importContentSha256) {
            ++found.identical;
            // An identical source from the same path replaces one chosen earlier; without such a
            // source the first identical one stays.
            if (source.originalFilePath.compare(sourceKey, Qt::CaseInsensitive) == 0) {
                ++found.exact;
                found.chosen = &source;
            } else if (!found.chosen) {
                found.chosen = &source;
            }
            continue;
        }
        const Match match = bothHashed ? Match::DifferentContent : Match::UnverifiedContent;
        // A source that could not be verified is preferred over one known to differ, because it
        // may still be the same file. Within one kind the first found stays.
        if (!found.candidate || (found.candidateMatch == Match::DifferentContent &&
                                 match == Match::UnverifiedContent)) {
            found.candidate = &source;
            found.candidateMatch = match;
        }
    }
    return found;
}

// Takes one file through comparison, import and registration. path is where the bytes can be read
// now, sourceKey is the identity compared and recorded, and displayName is what the user sees. For
// an archive entry, path lies in a folder that is soon removed.
void importSourceFile(PCBImportRun& run, const QString& path, const QString& sourceKey,
                      const QString& displayName)
{
    using Outcome = PCBSourceService::SublayerRestoreOutcome;
    const QString hash = PCBSourceService::contentSha256(path);
    // Drops the folders of an archive entry, so "gerber/board.gtl" is compared as "board.gtl".
    const QString fileName = QFileInfo(displayName).fileName();
    const SameNamed found = compareWithSources(run.pcb, hash, fileName, sourceKey);

    if (found.chosen) {
        // Several identical sources are acceptable only if exactly one came from this path. Two
        // identical with none exact is ambiguous and skipped; two with one exact restores into
        // that one; a single identical source is used whatever its path.
        if (found.identical >= 2 && found.exact != 1) {
            PCBImportMessages::append(
                run.messages,
                tr("%1: Multiple identical sources; skipped without restoring layers.")
                    .arg(displayName));
            return;
        }
        QString error;
        const Outcome outcome = PCBSourceService::restoreMissingGerberSublayers(
            run.project.info(), path, *found.chosen, run.interaction, &error, run.changed);
        if (outcome == Outcome::NothingRestored)
            run.duplicates.append(displayName);
        else if (outcome == Outcome::Restored)
            run.restored.append(displayName);
        else
            PCBImportMessages::append(run.messages,
                                      QStringLiteral("%1: %2").arg(displayName, error));
        // Identical content ends here in every case, so the file is not imported a second time.
        return;
    }
    if (found.candidate) {
        // Without a callback there is nobody to ask, and the file is skipped just as if the user
        // had refused.
        if (!run.onDuplicate ||
            !run.onDuplicate(found.candidate->originalFilePath, sourceKey, found.candidateMatch))
            return;
    }

    const QList<Graphics*> made = importIntoScene(run.project.info(), run.interaction, path);
    if (!PCBSourceService::registerSource(run.project.info(), pcbSceneOf(run.interaction), path,
                                          made, sourceKey, displayName, hash))
        return;
    run.changed = true;
    // The reader took the file's name for its reading; an outline named
    // otherwise is read again along its centre lines.
    PCBSourceService::readStrokesForRole(run.project, run.interaction, run.pcb.sources.last(),
                                         PCBLayerType::Unknown, path);
    // Taken after the second reading above, which works on the same record. The last entry of the
    // list is relied on to be the one just registered.
    const PCBParseStatus status = run.pcb.sources.last().status;
    if (status == PCBParseStatus::Ready &&
        run.pcb.sources.last().layerType == PCBLayerType::Drill && !drillFileStatesUnit(path))
        PCBImportMessages::append(
            run.messages,
            QStringLiteral("%1: %2").arg(
                displayName, QString::fromStdString(gerber::excellonUnitAssumedText())));
    if (status == PCBParseStatus::Empty) {
        run.empty.append(displayName);
    } else if (status == PCBParseStatus::Error) {
        // The reader's own reason (a command it cannot draw, a number out
        // of bounds) tells the user what is wrong with the file.
        const std::string why = run.interaction->importError();
        if (!why.empty())
            PCBImportMessages::append(run.messages, QStringLiteral("%1: %2").arg(
                                                        displayName, QString::fromStdString(why)));
    }
}

// Unpacks an archive into a temporary folder and imports its entries one by one. If the extraction
// fails, no entry is imported and the error is reported under the archive's name.
void importArchive(PCBImportRun& run, const QString& archive)
{
    QString error;
    {
        // The inner block ends the life of this object, and with it the folder and the extracted
        // files. Entries must therefore be imported inside the block.
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/TovrinPCB-XXXXXX"));
        if (!folder.isValid()) {
            error = tr("Cannot create the temporary extraction directory.");
        } else {
            QList<ExtractedPcbEntry> entries;
            QStringList plainText;
            if (extractPcbArchive(archive, folder.path(), entries, error, plainText)) {
                // Plain text files from the archive are listed with the empty files, each name
                // once.
                for (const QString& name : plainText)
                    if (!run.empty.contains(name))
                        run.empty.append(name);
                for (const ExtractedPcbEntry& entry : entries)
                    importSourceFile(run, entry.extractedPath, entry.sourceKey, entry.entryPath);
            }
        }
    }
    if (!error.isEmpty())
        PCBImportMessages::append(
            run.messages, QStringLiteral("%1: %2").arg(QFileInfo(archive).fileName(), error));
}

} // namespace

// Imports the paths in order and returns whether the project changed. messages may be null;
// otherwise it is cleared first, so it holds the texts of this call alone.
bool PCBSourceService::importFiles(const ProjectRecord& record, PcbSceneContext* interaction,
                                   const QList<QString>& paths, QStringList* messages,
                                   const DuplicateCallback& onDuplicate)
{
    if (messages)
        messages->clear();
    if (!interaction)
        return false;
    ProjectInfo& project = record.info();
    // Other schemes have no layer sources: the files go straight into the scene, and the result is
    // false even though they were imported.
    if (project.emSchemeType != SchemeType::PCB) {
        for (const QString& path : paths)
            interaction->importFile(path);
        return false;
    }
    if (project.SchemeInfoPCB.bReadOnly) {
        PCBImportMessages::append(messages, tr("This PCB project is read-only."));
        return false;
    }

    PCBImportRun run{
        record, project.SchemeInfoPCB, messages, interaction, onDuplicate, false, {}, {}, {}};
    // Must come before the comparison of files. A source whose layers are all gone would otherwise
    // still match its own file, which would then be treated as a duplicate and not imported
    // afresh.
    run.changed = removeOrphanedSources(record, interaction);
    for (const QString& path : paths) {
        if (QFileInfo(path).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0)
            importArchive(run, path);
        else
            importSourceFile(run, path, normalizedSourcePath(path), QFileInfo(path).fileName());
    }
    // The groups follow the messages of single files.
    PCBImportMessages::appendGroup(
        messages, tr("Restored missing Gerber sublayers (existing layers were kept):"),
        run.restored);
    PCBImportMessages::appendGroup(
        messages, tr("Skipped duplicate files: already imported into this project."),
        run.duplicates);
    PCBImportMessages::appendGroup(messages, tr("Empty files: no drawable geometry was found."),
                                   run.empty);
    return run.changed;
}

// Deletes the records whose reference is missing or no longer leads to any layer, and tells
// whether at least one was deleted.
bool PCBSourceService::removeOrphanedSources(const ProjectRecord& record,
                                             PcbSceneContext* interaction)
{
    ProjectInfo& project = record.info();
    if (!interaction || project.emSchemeType != SchemeType::PCB || project.SchemeInfoPCB.bReadOnly)
        return false;
    // In the loop the deletion stands before the "||", so later orphans are removed too once
    // deleted is true.
    bool deleted = false;
    // The loop runs over a copy, because deleteSource takes entries out of the live list.
    const QList<PCBSourceRecord> sources = project.SchemeInfoPCB.sources;
    for (const PCBSourceRecord& source : sources)
        if (!source.objectReference.hasReference() ||
            graphicsForReference(project, source.objectReference).isEmpty())
            deleted = deleteSource(record, source.sourceId, interaction) || deleted;
    return deleted;
}
