#pragma once
// Thread milling on hole walls of a model (kind 12).

#include "model/ThreadBasePath.h"

class Thread3DPath : public ThreadBasePath
{
public:
    Thread3DPath() = default;
    Thread3DPath(const Thread3DPath& other) = default;
    explicit Thread3DPath(const Thread3DPath* other);
    Thread3DPath& operator=(const Thread3DPath& other) = default;
    ~Thread3DPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;
    void Func() override {}

    double offset = 0.0; // read by the generation together with offsetXY
};
