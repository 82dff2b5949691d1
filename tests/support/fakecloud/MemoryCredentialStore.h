#pragma once
// A credential store in memory for unit tests: the entries, a switch that
// makes every call unreachable, and a count of the writes. Shared entries
// (a std::shared_ptr) let a second store stand for the next program run.

#include "cloud/CredentialStore.h"

#include <memory>

namespace fakecloud {

class MemoryCredentialStore : public CredentialStore
{
public:
    struct Shelf
    {
        QMap<QString, QString> entries;
        bool unreachable = false;
        int writes = 0;
    };

    explicit MemoryCredentialStore(std::shared_ptr<Shelf> shelf_ = std::make_shared<Shelf>())
        : shelf(std::move(shelf_))
    {
    }

    Result readAll(const QStringList& names, QMap<QString, QString>& found) override
    {
        if (shelf->unreachable)
            return Result::Unreachable;
        for (const QString& name : names)
            if (shelf->entries.contains(name))
                found.insert(name, shelf->entries.value(name));
        return Result::Done;
    }
    Result write(const QString& name, const QString& secret) override
    {
        if (shelf->unreachable)
            return Result::Unreachable;
        ++shelf->writes;
        shelf->entries.insert(name, secret);
        return Result::Done;
    }
    Result remove(const QString& name) override
    {
        if (shelf->unreachable)
            return Result::Unreachable;
        shelf->entries.remove(name);
        return Result::Done;
    }

    std::shared_ptr<Shelf> shelf;
};

} // namespace fakecloud
