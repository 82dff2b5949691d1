#pragma once
// A scheme item card that edits one record of its kind: the record as last
// applied, with the card's live object choice on top. The card kinds' own
// fields write into the record; their forms are built where the kinds live.

#include "ui/schemes/cards/SchemeItemCardWgt.h"

template <typename Info> class SchemeRecordCard : public SchemeItemCardWgt
{
public:
    SchemeRecordCard(const QString& title, const int& objectCount,
                     const std::vector<std::string>& meshIds, QWidget* parent)
        : SchemeItemCardWgt(title, objectCount, meshIds, parent)
    {
        record.nSelectObjCount = objectCount;
        record.lstSelectMashID = meshIds;
    }

    Info getSchemeItemInfo() const
    {
        Info info = record;
        info.nSelectObjCount = objectCount();
        info.lstSelectMashID = objectIds();
        return info;
    }
    void setSchemeItemInfo(const Info& info)
    {
        record = info;
        setObjects(info.lstSelectMashID, info.nSelectObjCount);
    }

protected:
    Info record;
};

// A record card whose tool slots are refilled by the recommender when they
// are marked stale.
template <typename Info> class SchemeToolCard : public SchemeRecordCard<Info>
{
public:
    using SchemeRecordCard<Info>::SchemeRecordCard;

    void markToolsDirty() { toolsDirty = true; }
    bool areToolsDirty() const { return toolsDirty; }

private:
    bool toolsDirty = false;
};
