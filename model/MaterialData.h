#pragma once
// A material's identity, name and picture, as a stock record holds it.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class MaterialData
{
public:
    MaterialData() = default;
    MaterialData(const MaterialData& other) = default;
    explicit MaterialData(const MaterialData* other);
    MaterialData& operator=(const MaterialData& other) = default;

    QString getId() const { return id; }
    void setId(const QString& value) { id = value; }
    QString getName() const { return name; }
    void setName(const QString& value) { name = value; }
    QByteArray getImage() const { return image; }
    void setImage(const QByteArray& value) { image = value; }

    // "image" is the Base64 text of the picture, or null when it is empty.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

private:
    QString id;
    QString name;
    QByteArray image;
};
