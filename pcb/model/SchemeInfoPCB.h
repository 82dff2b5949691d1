#pragma once
// The PCB part of a project. Until the PCB workflow keeps its own records
// here, the part holds the object it was read from and writes it back
// unchanged, so a PCB project keeps its data through opening and saving.

#include <QJsonObject>
#include <QString>

class SchemeInfoPCB
{
public:
    // The PCB part of a new project: nothing stored yet.
    SchemeInfoPCB() = default;

    QJsonObject toJson() const { return stored; }
    // Starts from a new part, then keeps the given object.
    void fromJson(const QJsonObject& object);

    // The wizard page to reopen ("currentWizardPageId"; empty when none).
    QString currentWizardPageId() const
    {
        return stored.value(QStringLiteral("currentWizardPageId")).toString();
    }
    void setCurrentWizardPageId(const QString& pageId)
    {
        stored.insert(QStringLiteral("currentWizardPageId"), pageId);
    }

private:
    QJsonObject stored;
};
