#pragma once
// The scheme item card of one 3D pocket item, roughing or finishing.

#include "project/scheme/Pocket3DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeRecordCard.h"

class Pocket3DSchemeItemWgt : public SchemeToolCard<Pocket3DSchemeItemInfo>
{
public:
    Pocket3DSchemeItemWgt(const QString& title, const int& objectCount,
                          const std::vector<std::string>& meshIds, const QString& cutterId,
                          QWidget* parent);

    // "roughing" or "finishing": the stage the recommender is asked for.
    void setStage(const QString& stage);
    // A roughing card whose objects have holes below 3.2 mm needs a small-hole
    // cutter: false with the message when it has none. `blocking` is always
    // set false.
    bool validateSmallHoleTool(QString* message = nullptr, bool* blocking = nullptr) const;
    // Whether the card's objects have holes only a small-hole cutter reaches
    // (told by the hole analysis).
    void setNeedsSmallHoleTool(bool needs) { smallHolesPresent = needs; }

private:
    bool smallHolesPresent = false;
};
