#pragma once
// 3D relief machining of a model from above (kind 6). The per-stage lists
// hold one entry per tool, in tool-list order.

#include "model/ReliefBasePath.h"

#include <QList>

class Relief3DPath : public ReliefBasePath
{
public:
    Relief3DPath() = default;
    Relief3DPath(const Relief3DPath& other) = default;
    explicit Relief3DPath(const Relief3DPath* other);
    Relief3DPath& operator=(const Relief3DPath& other) = default;
    ~Relief3DPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;
    void Func() override {}

    QList<double> getLstSideAllowance() const { return sideAllowance; }
    void setLstSideAllowance(const QList<double>& value) { sideAllowance = value; }

private:
    QList<double> sideAllowance; // left on the walls
};
