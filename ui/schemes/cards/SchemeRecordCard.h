#pragma once
// A scheme item card that edits one record of its kind: the record as last
// applied, with the card's live object choice on top. The card kinds' own
// fields write into the record; their forms are built where the kinds live.

#include "ui/schemes/cards/SchemeItemCardBase.h"

template <typename Info> class SchemeRecordCard : public SchemeItemCardBase
{
public:
    SchemeRecordCard(const QString& title, const int& objectCount,
                     const std::vector<std::string>& meshIds, QWidget* parent)
        : SchemeItemCardBase(title, objectCount, meshIds, parent)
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

// A record card with a tool slot or list, which the page marks stale when
// stock, material or machine may have changed (the base's markToolsDirty).
template <typename Info> class SchemeToolCard : public SchemeRecordCard<Info>
{
public:
    using SchemeRecordCard<Info>::SchemeRecordCard;
};
