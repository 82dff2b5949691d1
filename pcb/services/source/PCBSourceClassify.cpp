// Proposing a layer file's board side and type from three kinds of evidence,
// in order of authority: the suffix, the head of the file's text (which can
// only veto the suffix) and words of the file name (which only fill gaps or
// veto).
#include "pcb/services/source/PCBSourceService.h"

#include "pcb/services/source/PCBLayerTextScan.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <initializer_list>

namespace {

using Classification = PCBSourceService::Classification;

// What a known suffix says about a layer. The rows of the table below fill it, and classifyFile
// weighs it against the file's text and name.
struct SuffixEvidence
{
    PCBSourceSide side;
    PCBLayerType type;
    // False for the drill and outline rows. Their side is shared by both faces, so a side found in
    // the file's text is then no contradiction.
    bool sideBearing;
};

// Looks the suffix up in a fixed table. The comparison is case-sensitive, so the caller must pass
// it in lower case. On a miss the result is false and out keeps its old value.
bool suffixEvidence(const QString& suffix, SuffixEvidence& out)
{
    struct Row
    {
        std::initializer_list<const char*> suffixes;
        SuffixEvidence evidence;
    };
    static const Row rows[] = {
        {{"gtl", "cmp", "top"}, {PCBSourceSide::Top, PCBLayerType::Copper, true}},
        {{"gbl", "sol", "bot"}, {PCBSourceSide::Bottom, PCBLayerType::Copper, true}},
        {{"gts"}, {PCBSourceSide::Top, PCBLayerType::Soldermask, true}},
        {{"gbs"}, {PCBSourceSide::Bottom, PCBLayerType::Soldermask, true}},
        {{"gto"}, {PCBSourceSide::Top, PCBLayerType::Silkscreen, true}},
        {{"gbo"}, {PCBSourceSide::Bottom, PCBLayerType::Silkscreen, true}},
        {{"gtp", "gpt"}, {PCBSourceSide::Top, PCBLayerType::Solderpaste, true}},
        {{"gbp", "gpb"}, {PCBSourceSide::Bottom, PCBLayerType::Solderpaste, true}},
        {{"drl", "xln"}, {PCBSourceSide::SharedMechanical, PCBLayerType::Drill, false}},
        {{"gko", "gml", "gm1", "gm2", "gm3", "gm4", "rou"},
         {PCBSourceSide::SharedMechanical, PCBLayerType::Outline, false}},
    };
    for (const Row& row : rows)
        for (const char* known : row.suffixes)
            if (suffix == QLatin1String(known)) {
                out = row.evidence;
                return true;
            }
    return false;
}

// Text evidence comes from the head of the file alone, so a large layer costs no more than a small
// one. A path that cannot be opened yields empty evidence instead of an error, which leaves the
// decision to the suffix and the name.
PCBLayerTextScan::Evidence readContentEvidence(const QString& path, const QString& suffix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return PCBLayerTextScan::contentEvidence(file.read(PCBLayerTextScan::kHeadBytes),
                                             suffix == QLatin1String("txt"));
}

// Lower-case words between single "_", split at separators and camel case:
// "TopSolderMask.gts" gives "_top_solder_mask_gts_".
QString normalizedName(const QString& name)
{
    // The leading and trailing "_" let hitsAny find the first and last word by the same "_word_"
    // pattern as the inner ones.
    QString text = QStringLiteral("_");
    const auto endsWithSeparator = [&text] { return text.endsWith(QLatin1Char('_')); };
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (!c.isLetterOrNumber()) {
            if (!endsWithSeparator())
                text += QLatin1Char('_');
            continue;
        }
        // An upper-case letter starts a new word after a lower-case one, or after another capital
        // when a lower-case letter follows. "PCBTop" therefore splits before the "T" and gives
        // "_pcb_top_". A digit before the capital makes no split: "Layer1Top" gives "_layer1top_".
        if (c.category() == QChar::Letter_Uppercase && i > 0 && !endsWithSeparator()) {
            const QChar previous = name[i - 1];
            const bool nextLower =
                i + 1 < name.size() && name[i + 1].category() == QChar::Letter_Lowercase;
            if (previous.category() == QChar::Letter_Lowercase ||
                (previous.category() == QChar::Letter_Uppercase && nextLower))
                text += QLatin1Char('_');
        }
        text += c.toLower();
    }
    if (!endsWithSeparator())
        text += QLatin1Char('_');
    return text;
}

// Matches whole words, thanks to the "_" on both sides: "top" is not found in "_stop_". An entry
// such as "f_cu" spans two neighbouring words, so it matches "F.Cu" and "F_Cu" alike.
bool hitsAny(const QString& name, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (name.contains(QLatin1Char('_') + QLatin1String(word) + QLatin1Char('_')))
            return true;
    return false;
}

struct NameEvidence
{
    PCBSourceSide side = PCBSourceSide::Unknown;
    PCBLayerType type = PCBLayerType::Unknown;
    bool conflicting = false;
};

// Reads side and type from the words of the complete file name, suffix included, so "board.top"
// carries the word "top". Nothing found leaves both Unknown without a conflict.
NameEvidence nameEvidence(const QString& fileName)
{
    const QString name = normalizedName(fileName);
    NameEvidence evidence;
    const bool top = hitsAny(name, {"top", "front", "f_cu", "f_mask", "f_silks", "f_paste"});
    const bool bottom = hitsAny(name, {"bottom", "back", "b_cu", "b_mask", "b_silks", "b_paste"});
    // With both sides or neither named, the side stays Unknown; only the first case is a conflict.
    if (top != bottom)
        evidence.side = top ? PCBSourceSide::Top : PCBSourceSide::Bottom;
    evidence.conflicting = top && bottom;

    const bool paste =
        hitsAny(name, {"paste", "solderpaste", "solder_paste", "pastemask", "paste_mask", "cream"});
    // "solder" would hit for every solder paste layer too.
    const bool mask = !paste && hitsAny(name, {"mask", "soldermask", "solder_mask", "solderresist",
                                               "solder", "stop"});
    // In rising precedence: a later group outranks an earlier one.
    const std::pair<bool, PCBLayerType> groups[] = {
        {hitsAny(name, {"cu", "copper", "signal", "f_cu", "b_cu", "toplayer", "bottomlayer"}),
         PCBLayerType::Copper},
        {mask, PCBLayerType::Soldermask},
        {hitsAny(name, {"silk", "silks", "silkscreen", "legend", "overlay"}),
         PCBLayerType::Silkscreen},
        {paste, PCBLayerType::Solderpaste},
        {hitsAny(name, {"drill", "pth", "npth"}), PCBLayerType::Drill},
        {hitsAny(name, {"outline", "board_outline", "edge_cuts", "edgecuts", "profile", "route"}),
         PCBLayerType::Outline},
        {hitsAny(name, {"assembly", "assy"}), PCBLayerType::Ignore},
    };
    // Counts groups, not words: "F_Cu" matches both "cu" and "f_cu" but is one copper hit.
    int hits = 0;
    for (const auto& group : groups)
        if (group.first) {
            ++hits;
            evidence.type = group.second;
        }
    // Words from two groups cancel each other whatever their order. "copper_outline.gbr" hits
    // Copper and Outline, so the type becomes Unknown and the name is marked as conflicting.
    if (hits >= 2) {
        evidence.type = PCBLayerType::Unknown;
        evidence.conflicting = true;
    }
    return evidence;
}

// Types that serve both faces of the board; classifyFile gives them the shared side whatever side
// was found before.
bool isShared(PCBLayerType type)
{
    return type == PCBLayerType::Drill || type == PCBLayerType::Outline;
}

} // namespace

// Starts from the suffix checked against the text, or from the text alone when the suffix has no
// row, then lets the name fill gaps or object. A contradiction resets the disputed value to
// Unknown and sets conflicting, which is not cleared afterwards.
PCBSourceService::Classification PCBSourceService::classifyFile(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    // Drill drawings are pictures of the drill plan, never machined.
    if (suffix == QLatin1String("gd1") || suffix == QLatin1String("gg1") ||
        suffix == QLatin1String("gdd"))
        return {};

    const PCBLayerTextScan::Evidence content = readContentEvidence(path, suffix);
    Classification result;
    SuffixEvidence bySuffix{};
    if (!suffixEvidence(suffix, bySuffix)) {
        result.side = content.side;
        result.layerType = content.layerType;
    } else {
        // The text contradicts the suffix only when it names a side itself and the suffix stands
        // for one. A "gtl" file whose text says Bottom loses its side; a "drl" file keeps the
        // shared one.
        const bool sideConflict = bySuffix.sideBearing && content.side != PCBSourceSide::Unknown &&
                                  content.side != bySuffix.side;
        const bool typeConflict =
            content.layerType != PCBLayerType::Unknown && content.layerType != bySuffix.type;
        result.side = sideConflict ? PCBSourceSide::Unknown : bySuffix.side;
        result.layerType = typeConflict ? PCBLayerType::Unknown : bySuffix.type;
        result.conflicting = sideConflict || typeConflict;
    }

    const NameEvidence byName = nameEvidence(info.fileName());
    result.conflicting = result.conflicting || byName.conflicting;
    // This also fills a side that was just dropped for a conflict, so a result can carry a side
    // and still be marked as conflicting.
    if (result.side == PCBSourceSide::Unknown) {
        result.side = byName.side;
    } else if (result.side != PCBSourceSide::SharedMechanical &&
               byName.side != PCBSourceSide::Unknown && byName.side != result.side) {
        result.side = PCBSourceSide::Unknown;
        result.conflicting = true;
    }

    // Same rule for the type. "board_copper.drl" is Drill by suffix and Copper by name, so the
    // type ends as Unknown, while the shared side from the suffix stays.
    if (result.layerType == PCBLayerType::Unknown) {
        result.layerType = byName.type;
    } else if (byName.type != PCBLayerType::Unknown && byName.type != result.layerType) {
        result.layerType = PCBLayerType::Unknown;
        result.conflicting = true;
        return result;
    }
    // Applied last, because the type may have come from the name only now. A file known solely by
    // the name "Top_Drill.txt" has side Top up to here and leaves with the shared side.
    if (isShared(result.layerType))
        result.side = PCBSourceSide::SharedMechanical;
    return result;
}

// Answers whether a path looks like a layer file at all, by suffix and without opening it. The
// list is wider than the table in suffixEvidence: "gbr" and "txt" pass although they say nothing
// of side or type, and so do the drill drawings, for which classifyFile returns an empty result.
bool PCBSourceService::hasPCBLayerSuffix(const QString& path)
{
    static const QSet<QString> suffixes = [] {
        QSet<QString> set;
        for (const char* suffix :
             {"art", "drl", "pcb", "wt5", "gbr", "grb", "gdl", "top", "bot", "cmp", "sol", "gtl",
              "gbl", "pho", "gko", "gml", "gto", "gbo", "gpt", "gpb", "gts", "gbs", "gtp", "gbp",
              "gm1", "gm2", "gm3", "gm4", "txt", "xln", "rou", "gd1", "gg1", "gdd"})
            set.insert(QLatin1String(suffix));
        return set;
    }();
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}
