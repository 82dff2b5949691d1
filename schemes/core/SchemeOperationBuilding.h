#pragma once
// The steps every scheme conversion takes to make an operation of an
// item: defaults, kind, cutters, identity, name and chosen objects. Kept
// in owners, so that a conversion that fails part-way frees what it made.

#include "model/NewUuid.h"
#include "model/Paths.h"
#include "project/scheme/BaseSchemeItemInfo.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <vector>

using SchemeTools = std::vector<std::unique_ptr<Tool>>;

// A text of the scheme operations' names, translated in the context the
// operation names share.
inline QString schemeText(const char* source)
{
    return QCoreApplication::translate("QObject", source);
}

// An operation of class `T` loaded from its defaults file, with the given
// cutters (replacing the file's), a new id, its name (the tool prefix,
// then `name`) and the item's objects. The kind comes from the class,
// since a defaults file that is missing or lacks it would leave the kind
// of a 2D pocket.
template <class T>
std::unique_ptr<T> makeSchemeOperation(PathType kind, const char* defaults, SchemeTools tools,
                                       const QString& name, const BaseSchemeItemInfo& item)
{
    auto path = std::make_unique<T>();
    path->loadJsonFile(QString::fromLatin1(defaults));
    path->setType(kind);
    path->clearTools();
    for (std::unique_ptr<Tool>& tool : tools) {
        path->appendTool(tool.get());
        tool.release(); // the operation owns it now
    }
    path->setId(newBracedUuid());
    path->setPathName(path->getToolNumberStr() + name);
    path->setSelectedMeshesUuid(item.lstSelectMashID);
    path->setSelectObjCount(item.nSelectObjCount);
    return path;
}
