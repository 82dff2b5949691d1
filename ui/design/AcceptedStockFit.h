#pragma once
// A stock-fit question the user answered "go on with the models as they
// lie" stays answered for the same models reaching out exactly as far:
// the custom roads ask it on Next, and each Calculate would otherwise ask
// it again. Any change of the models, the stock or how far they reach out
// asks afresh.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class AcceptedStockFit
{
public:
    bool covers(const QString& outside, const std::vector<std::string>& ids) const
    {
        return !m_key.isEmpty() && m_key == key(outside, ids);
    }
    void accept(const QString& outside, const std::vector<std::string>& ids)
    {
        m_key = key(outside, ids);
    }

private:
    static QString key(const QString& outside, const std::vector<std::string>& ids)
    {
        QStringList names;
        for (const std::string& id : ids)
            names << QString::fromStdString(id);
        names.sort();
        names.removeDuplicates();
        return outside + QLatin1Char('\n') + names.join(QLatin1Char(','));
    }

    QString m_key;
};
