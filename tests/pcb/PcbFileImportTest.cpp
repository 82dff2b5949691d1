// Files handed to the PCB import: the project kinds it leaves alone, the
// comparison with sources already present (identical, same name with other
// or unverifiable content), archives and their plain text entries, the
// reason of a layer the reader refuses, the capped message list, and the escaping and sizing of its
// fragments.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/source/PCBImportMessages.h"
#include "tests/support/ZipBytes.h"

#include <QUrl>

#include <tuple>
#include <vector>

namespace {

using Match = PCBSourceService::ContentMatch;

// The duplicate and empty-file groups are matched with contains, because a group's table carries a
// measured width that differs with the font and so cannot be compared as one fixed string.
const char* const kDuplicates = "Skipped duplicate files: already imported into this project.";
const char* const kEmpty = "Empty files: no drawable geometry was found.";

// Rebuilds the one-cell table expected around a single message, so that a test can compare a whole
// list entry. The text goes in unchanged: callers pass it already escaped, with breaks in place of
// newlines.
QString wrapped(const QString& html)
{
    return "<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\"><tr><td "
           "align=\"center\">" +
           html + "</td></tr></table>";
}

class PcbFileImport : public PcbProjectFixture
{
protected:
    // Runs the import on the fixture's project and scene and returns its own result. The default
    // callback is empty, which is a case of its own: a file with a known name but other content is
    // then skipped.
    bool import(const QStringList& paths,
                const PCBSourceService::DuplicateCallback& onDuplicate = {})
    {
        return PCBSourceService::importFiles(projectRecord(), &pcbScene, paths, &messages,
                                             onDuplicate);
    }
    // A total for the Top coordinate, not a count of imported files: after board-top.gtl alone it
    // is 2. Compare it with an earlier total or with that known value.
    int boardLayers() const { return top->getGraphics().size(); }

    // Each import starts this list afresh, as the stale entry in the first test shows, so what it
    // holds afterwards belongs to the last call.
    QStringList messages;
};

} // namespace

TEST_F(PcbFileImport, AnotherProjectKindOnlyImportsIntoTheScene)
{
    project().emSchemeType = SchemeType::None;
    ZipBytesEntry entry;
    entry.name = "top.gbr";
    entry.data = "%FSLAX46Y46*%\n%MOMM*%\nM02*\n";
    const QString zip = folder.filePath("board.zip");
    ASSERT_TRUE(writeZipBytes(zip, {entry}));
    messages << "stale";
    // False although the layer is drawn: no source is recorded in a project of another kind, and
    // the old message has to go as well.
    EXPECT_FALSE(import({zip, copyOf("board-top.gtl", "board-top.gtl")}));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(pcb().sources.isEmpty());
    // The layer file still reaches the scene import; the archive is no layer.
    EXPECT_EQ(boardLayers(), 2);
}

TEST_F(PcbFileImport, AReadOnlyPartTakesNothing)
{
    ASSERT_TRUE(import({copyOf("board-top.gtl", "board-top.gtl")}));
    // A second record with an id of its own and no object in the scene gives the import something
    // it could drop or repair. The count of 2 below shows that a read-only project keeps even such
    // a record as it is.
    PCBSourceRecord orphan = pcb().sources[0];
    orphan.sourceId = "orphan";
    orphan.objectReference = PCBObjectReference();
    pcb().sources.append(orphan);
    pcb().bReadOnly = true;

    EXPECT_FALSE(import({copyOf("board.drl", "board.drl")}));
    EXPECT_EQ(messages, QStringList{wrapped("This PCB project is read-only.")});
    EXPECT_EQ(pcb().sources.size(), 2);
    EXPECT_EQ(boardLayers(), 2);
}

TEST_F(PcbFileImport, TheSameFileTwiceIsASkippedDuplicate)
{
    const QString path = copyOf("board-top.gtl", "board-top.gtl");
    ASSERT_TRUE(import({path}));
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(pcb().sources.size(), 1);
    // The stored path is the normalized one, so tests that look for a source by path must
    // normalize theirs too.
    EXPECT_EQ(pcb().sources[0].originalFilePath, PCBSourceService::normalizedSourcePath(path));
    // Taken before the second import, so the last check proves that the skipped file added no
    // graphics either.
    const int layers = boardLayers();

    EXPECT_FALSE(import({path}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(kDuplicates));
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8("\u2022 board-top.gtl")));
    EXPECT_EQ(pcb().sources.size(), 1);
    EXPECT_EQ(boardLayers(), layers);
}

TEST_F(PcbFileImport, SameNameOtherContentAsksTheCallback)
{
    ASSERT_TRUE(import({copyOf("board-top.gtl", "board-top.gtl")}));
    // The content is another layer's, the folder differs and the name differs in case alone. The
    // match therefore rests on the file name compared without regard to case, not on the path.
    const QString other = copyOf("board-top.gts", "other/BOARD-TOP.GTL");

    // No callback: skipped without a word.
    EXPECT_FALSE(import({other}));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(pcb().sources.size(), 1);

    // One entry for each question the import asks, so the size also shows how often it asked.
    std::vector<std::tuple<QString, QString, Match>> asked;
    // Makes a callback that notes its arguments and gives a fixed answer: false skips the file,
    // true imports it beside the existing one. It holds a reference to the list above, which must
    // be cleared between runs.
    const auto record = [&asked](bool answer) {
        return [&asked, answer](const QString& existing, const QString& incoming, Match match) {
            asked.emplace_back(existing, incoming, match);
            return answer;
        };
    };
    EXPECT_FALSE(import({other}, record(false)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::get<0>(asked[0]), pcb().sources[0].originalFilePath);
    EXPECT_EQ(std::get<1>(asked[0]), PCBSourceService::normalizedSourcePath(other));
    EXPECT_EQ(std::get<2>(asked[0]), Match::DifferentContent);

    // Imported anyway, then its hash forgotten: the unverifiable source is
    // the one asked about, even behind one whose content differs.
    EXPECT_TRUE(import({other}, record(true)));
    ASSERT_EQ(pcb().sources.size(), 2);
    // Without a stored hash there is nothing to compare the next file with, so this record can be
    // neither identical nor different.
    pcb().sources[1].importContentSha256.clear();
    asked.clear();
    EXPECT_FALSE(import({copyOf("board-top.gto", "third/board-top.gtl")}, record(false)));
    // Two sources share the incoming name, yet there is one question for the one file.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::get<0>(asked[0]), pcb().sources[1].originalFilePath);
    EXPECT_EQ(std::get<2>(asked[0]), Match::UnverifiedContent);
}

TEST_F(PcbFileImport, IdenticalSourcesNeedOneExactMatch)
{
    const QString first = copyOf("board.drl", "a/board.drl");
    const QString second = copyOf("board.drl", "b/board.drl");
    ASSERT_TRUE(import({first}));
    // The second comes in identical: it restores nothing and is skipped.
    ASSERT_FALSE(import({second}, [](const QString&, const QString&, Match) { return true; }));
    ASSERT_EQ(pcb().sources.size(), 1);
    // The import refuses a second record of the same content, so the twin is made by copying the
    // first. It keeps the hash and gets the path of the second file.
    PCBSourceRecord twin = pcb().sources[0];
    twin.sourceId = "twin";
    twin.originalFilePath = PCBSourceService::normalizedSourcePath(second);
    pcb().sources.append(twin);

    // The third path is known to neither record while the content equals both, so no single source
    // can be chosen and the import says so.
    EXPECT_FALSE(import({copyOf("board.drl", "c/board.drl")}));
    EXPECT_EQ(messages, QStringList{wrapped(
                            "board.drl: Multiple identical sources; skipped without restoring "
                            "layers.")});
    // The content still equals two records, but the path is the twin's alone. That leaves one
    // exact match, and the file becomes an ordinary duplicate.
    EXPECT_FALSE(import({second}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(kDuplicates));
}

TEST_F(PcbFileImport, EmptyFilesAndPlainTextEntriesAreListed)
{
    ZipBytesEntry readme;
    readme.name = "docs/readme.txt";
    readme.data = "Made for the shop.\n";
    ZipBytesEntry layer;
    layer.name = "gerbers/top layer.gtl";
    QFile source(fixture("board-top.gtl"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    layer.data = source.readAll();
    const QString zip = folder.filePath("board 2.zip");
    ASSERT_TRUE(writeZipBytes(zip, {readme, layer}));

    EXPECT_TRUE(import({copyOf("empty.gbr", "empty.gbr"), zip}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(kEmpty));
    // One group covers both kinds of input, in the order they were met: the file given directly,
    // then the archive's entry with its folder.
    EXPECT_TRUE(
        messages[0].contains(QString::fromUtf8("\u2022 empty.gbr<br>\u2022 docs/readme.txt")));
    ASSERT_EQ(pcb().sources.size(), 2);
    const PCBSourceRecord& entry = pcb().sources[1];
    EXPECT_EQ(entry.originalFileName, "gerbers/top layer.gtl");
    // The path names the archive, then an exclamation mark, then the entry, with blanks
    // percent-encoded in both parts, while the file name above keeps its blank. Only start and end
    // are compared, as the test folder lies between them.
    EXPECT_TRUE(entry.originalFilePath.startsWith("zip:file://"));
    EXPECT_TRUE(entry.originalFilePath.endsWith("/board%202.zip!/gerbers/top%20layer.gtl"));
}

// A layer the reader refuses is kept as a failed source, and the import
// says why: the reader's reason, not only that nothing was drawn.
TEST_F(PcbFileImport, ARefusedLayerIsListedWithTheReadersReason)
{
    const QString file = write("blocks.gtl", "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,1*%\n%ABD12*%\nD10*\n"
                                             "X0Y0D03*\n%AB*%\nD12*\nX1000000Y0D03*\nM02*\n");
    // The result is true although nothing can be drawn: a record was made. Whether the layer is
    // usable has to be read from the record's status.
    EXPECT_TRUE(import({file}));
    ASSERT_EQ(pcb().sources.size(), 1);
    EXPECT_EQ(pcb().sources[0].status, PCBParseStatus::Error);
    // The quotation marks in the reader's reason arrive escaped, so the reason passes through the
    // same escaping as the file name.
    EXPECT_EQ(messages,
              QStringList{wrapped("blocks.gtl: An aperture block (&quot;ABD12&quot;) is "
                                  "not supported: the file cannot be drawn as it means")});
}

TEST_F(PcbFileImport, TwentyFiveFailuresGiveTwentyMessagesAndTheNote)
{
    QStringList paths;
    for (int i = 0; i < 25; ++i)
        paths << write(QString("f%1.zip").arg(i), "not an archive");
    // This file would add a group message after the 25 failures, so it tests the cap on groups as
    // well.
    paths << copyOf("empty.gbr", "empty.gbr");
    // The empty file alone makes the run count as an import, since none of the archives opens.
    EXPECT_TRUE(import(paths));
    // Entries 0 to 19 are the first twenty failures and entry 20 is the note. The failures f20 to
    // f24 and the group for the empty file are left out.
    ASSERT_EQ(messages.size(), 21);
    EXPECT_EQ(messages[0], wrapped("f0.zip: Cannot open the ZIP file."));
    EXPECT_EQ(messages[19], wrapped("f19.zip: Cannot open the ZIP file."));
    EXPECT_EQ(messages[20], wrapped("Further import messages were omitted."));
}

TEST_F(PcbFileImport, MessagesAreEscapedAndGroupsMeasured)
{
    QStringList list;
    PCBImportMessages::append(&list, "a<b\nc");
    // Text that already looks like a table is not taken for a wrapped message: it is escaped and
    // wrapped like other text, and its leading blanks stay.
    PCBImportMessages::append(&list, "  <table>not ours</table>");
    EXPECT_EQ(list, QStringList({wrapped("a&lt;b<br>c"),
                                 wrapped("  &lt;table&gt;not ours&lt;/table&gt;")}));
    // A null list is accepted and the message dropped, so a caller that wants no messages need not
    // supply a list.
    PCBImportMessages::append(nullptr, "nothing happens");

    // A file name that looks like markup stays text in the import's own
    // message too.
    EXPECT_FALSE(import({write("<table>.zip", "junk")}));
    EXPECT_EQ(messages, QStringList{wrapped("&lt;table&gt;.zip: Cannot open the ZIP file.")});

    // The expected widths fit the measured width plus 24, held between 1 and 420: 500 gives 524
    // and is cut to 420, 10 gives 34, and -100 gives -76 and is raised to 1.
    const struct
    {
        int measure;
        const char* width;
    } widths[] = {{500, "420"}, {10, "34"}, {-100, "1"}};
    for (const auto& w : widths) {
        QStringList group;
        // The measuring function is passed in, so the width does not depend on the fonts of the
        // machine that runs the test.
        PCBImportMessages::appendGroup(&group, "Heading", {"a<b", "c"},
                                       [&w](const QString&) { return w.measure; });
        ASSERT_EQ(group.size(), 1);
        EXPECT_EQ(group[0], QString("<table width=\"%1\" align=\"center\" cellspacing=\"0\" "
                                    "cellpadding=\"0\"><tr><td align=\"left\">Heading</td></tr>"
                                    "<tr><td align=\"left\">\u2022 a&lt;b<br>\u2022 c</td></tr>"
                                    "</table>")
                                .arg(w.width));
    }
    QStringList none;
    // No items means no message at all, not a heading above an empty list.
    PCBImportMessages::appendGroup(&none, "Heading", {});
    EXPECT_TRUE(none.isEmpty());
}

// A drill file that names no unit is read in millimetres, and the import
// says so beside the file's name; one that names its unit, in the header or
// by M71 / M72, says nothing.
TEST_F(PcbFileImport, DrillUnitSaid)
{
    struct Case
    {
        const char* file;
        const char* text;
        bool said;
    };
    // The numbers carry decimal points, so the unit is what remains open in the first file. The
    // file names differ because all cases share one project and a known name would be treated as a
    // possible duplicate.
    const Case cases[] = {
        {"plain.drl", "M48\nT1C0.8\n%\nT1\nX1.0Y1.0\nX5.0Y1.0\nM30\n", true},
        {"metric.drl", "M48\nMETRIC\nT1C0.8\n%\nT1\nX1.0Y1.0\nX5.0Y1.0\nM30\n", false},
        {"inch.drl", "M48\nINCH,LZ\nT1C0.031\n%\nT1\nX0.1Y0.1\nX0.5Y0.1\nM30\n", false},
        {"m71.drl", "M48\nM71\nT1C0.8\n%\nT1\nX1.0Y1.0\nX5.0Y1.0\nM30\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        EXPECT_TRUE(import({write(c.file, c.text)}));
        ASSERT_FALSE(pcb().sources.isEmpty());
        // The record is Ready even when the unit was assumed: the message is a note beside a
        // successful import, not a failure.
        EXPECT_EQ(pcb().sources.last().status, PCBParseStatus::Ready);
        const QString said = wrapped(QString(c.file) + ": the drill file names no unit (METRIC "
                                                       "or INCH): its holes were read in "
                                                       "millimetres.");
        EXPECT_EQ(messages.contains(said), c.said) << messages.join("\n").toStdString();
    }
}
