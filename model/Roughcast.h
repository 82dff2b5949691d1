#pragma once
// A stock blank with its three-axis and four-axis sizes and materials.

#include "model/MaterialData.h"

#include <QJsonObject>

#include <cstdint>

// Stored as integers; no part of the program assigns a value.
enum Unit : int32_t {};
enum Material_rough : int32_t {};

class Roughcast
{
public:
    Roughcast() = default;
    Roughcast(const Roughcast& other) = default;
    explicit Roughcast(const Roughcast* other);
    Roughcast& operator=(const Roughcast& other) = default;

    double getLength() const { return length; }
    void setLength(double value) { length = value; }
    double getWidth() const { return width; }
    void setWidth(double value) { width = value; }
    double getHeight() const { return height; }
    void setHeight(double value) { height = value; }
    Unit getUnit() const { return unit; }
    void setUnit(const Unit& value) { unit = value; }
    Material_rough getMaterial() const { return material; }
    void setMaterial(const Material_rough& value) { material = value; }
    MaterialData getMaterial1() const { return material1; }
    void setMaterial1(const MaterialData& value) { material1 = value; }
    bool getbProcessing4DType() const { return bProcessing4DType; }
    void setbProcessing4DType(bool value) { bProcessing4DType = value; }
    bool getbSquareStockShape() const { return bSquareStockShape; }
    void setbSquareStockShape(bool value) { bSquareStockShape = value; }
    double getLength_4D() const { return length4D; }
    void setLength_4D(double value) { length4D = value; }
    double getWidth_4D() const { return width4D; }
    void setWidth_4D(double value) { width4D = value; }
    double getHeight_4D() const { return height4D; }
    void setHeight_4D(double value) { height4D = value; }
    double getDiameter() const { return diameter; }
    void setDiameter(double value) { diameter = value; }
    double getRoundBarlength() const { return roundBarlength; }
    void setRoundBarlength(double value) { roundBarlength = value; }
    MaterialData getMaterial_4D() const { return material4D; }
    void setMaterial_4D(const MaterialData& value) { material4D = value; }

    QJsonObject toJson() const;
    // Older objects lack the four-axis keys: they fall back to the
    // three-axis values, and a stock without both shape flags is square.
    void fromJson(const QJsonObject& object);

private:
    double length = 0.0;
    double width = 0.0;
    double height = 0.0;
    Unit unit{};
    Material_rough material{}; // not stored
    MaterialData material1;
    bool bProcessing4DType = false;
    bool bSquareStockShape = false;
    double length4D = 0.0;
    double width4D = 0.0;
    double height4D = 0.0;
    double diameter = 0.0;
    double roundBarlength = 0.0;
    MaterialData material4D;
};
