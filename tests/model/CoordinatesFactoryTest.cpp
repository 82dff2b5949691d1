// A work coordinate system rebuilds each stored operation as its own class.
#include "model/Coordinates.h"
#include "model/PathFactory.h"
#include "tests/model/AllOperations.h"

#include <QJsonArray>
#include <QRegExp>

#include <gtest/gtest.h>

namespace {

// Checks how stored JSON becomes operations and layers again. The factory picks a class from the
// "type" number, with further keys deciding between the two classes that share 15, and
// createdClass() turns its result into a comparable name, with "none" for a null pointer.
// Coordinates is held to the same rules for a whole "path" array, and then to a full round trip in
// which the rewritten JSON must equal the first. Layer colours have a text form of their own and
// are checked separately.
std::string createdClass(const QJsonObject& object)
{
    auto path = createPathForJson(object);
    return path ? classNameOf(*path) : "none";
}

} // namespace

TEST(CoordinatesFactory, TypesSelectTheirClasses)
{
    for (const OperationKind& kind : allOperationKinds()) {
        // A bare type 15 gives RotationV4DPath, so this class cannot be reached by number alone;
        // the cases below cover it.
        if (kind.className == "RotationVReliefPath")
            continue;
        EXPECT_EQ(createdClass(QJsonObject{{"type", kind.type}}), kind.className);
        // A whole number held as a double must select the same class as the integer.
        EXPECT_EQ(createdClass(QJsonObject{{"type", static_cast<double>(kind.type)}}),
                  kind.className);
    }
    struct Case
    {
        QJsonObject object;
        std::string className;
    };
    // For type 15 a true "rotationV4D" wins. Otherwise the presence of "pocket_strategy" selects
    // RotationVReliefPath, and with neither key the result is RotationV4DPath. The fraction 1.5
    // and the string "1" are refused, not converted to 1.
    const Case cases[] = {
        {{{"type", 15}, {"rotationV4D", true}, {"pocket_strategy", 0}}, "RotationV4DPath"},
        {{{"type", 15}, {"pocket_strategy", 0}}, "RotationVReliefPath"},
        {{{"type", 15}, {"rotationV4D", false}, {"pocket_strategy", 0}}, "RotationVReliefPath"},
        {{{"type", 15}}, "RotationV4DPath"},
        {{{"type", 18}}, "none"},
        {{{"type", -1}}, "none"},
        {{{"type", 1.5}}, "none"},
        {{{"type", "1"}}, "none"},
        {{}, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(createdClass(c.object), c.className);
}

TEST(CoordinatesFactory, ReadSkipsUnknownTypesAndGivesMissingIdsFreshOnes)
{
    // Of the seven entries only those with types 1, 0 and 17 survive, in their stored order. A bad
    // entry is skipped without ending the read.
    const QJsonArray operations = {
        QJsonObject{{"type", 1}, {"id", "{keep}"}},
        QJsonObject{{"type", 18}},
        QJsonObject{{"type", "1"}},
        QJsonObject{{"pathName", "no type"}},
        QJsonObject{{"type", 0}, {"id", ""}},
        QJsonObject{{"type", 17}},
        "not an object",
    };
    Coordinates coordinates;
    coordinates.fromJson(QJsonObject{{"path", operations}});
    const QList<Paths*> paths = coordinates.getPath();
    // Must stop the test on failure, since the lines below index the list.
    ASSERT_EQ(paths.size(), 3);
    EXPECT_EQ(classNameOf(*paths[0]), "Contour2DPath");
    EXPECT_EQ(paths[0]->getId(), "{keep}");
    EXPECT_EQ(classNameOf(*paths[1]), "Pocket2DPath");
    EXPECT_EQ(classNameOf(*paths[2]), "TangentialCutPath");
    const QRegExp braced("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}");
    // An empty id (entry 1) and an absent one (entry 2) are treated alike: both get a new braced
    // UUID, and the two must differ.
    EXPECT_TRUE(braced.exactMatch(QString::fromStdString(paths[1]->getId())));
    EXPECT_TRUE(braced.exactMatch(QString::fromStdString(paths[2]->getId())));
    EXPECT_NE(paths[1]->getId(), paths[2]->getId());
}

TEST(CoordinatesFactory, CoordinateSystemRoundTrip)
{
    Coordinates source;
    source.setId(2);
    source.setName("FRONT");
    source.setOriginPoint(static_cast<OriginPoint>(11));
    source.setFileName("part.step");
    source.setGraphicsShow(true);
    source.setActiveState(true);
    source.setUuid("{node}");

    auto* layer = new Graphics;
    layer->setId(4);
    layer->setName("Layer");
    layer->setType(static_cast<GraphicsType>(1));
    layer->setColor(QColor(255, 0, 0, 128));
    layer->setMeshesUuidList({"{m1}", "{m2}"});
    source.setGraphics({layer, new Graphics});

    // release() gives up each object to the list passed to setPath(); the test does not delete
    // them itself.
    QList<Paths*> operations;
    for (const OperationKind& kind : allOperationKinds())
        operations.append(kind.make().release());
    // An operation of unknown type and a null pointer join the nineteen valid ones. Writing must
    // leave both out, so 21 entries give 19 in the JSON.
    auto* unknown = allOperationKinds()[0].make().release();
    unknown->setType(static_cast<PathType>(18));
    operations.append(unknown);
    operations.append(nullptr);
    source.setPath(operations);

    const QJsonObject json = source.toJson();
    EXPECT_EQ(json["path"].toArray().size(), static_cast<int>(allOperationKinds().size()));

    Coordinates read;
    read.setPath({allOperationKinds()[1].make().release()}); // replaced, not leaked
    read.fromJson(json);
    // Comparing the rewritten JSON covers all stored fields at once. The class names are compared
    // as well, by position, so the table's order must survive the trip.
    EXPECT_EQ(read.toJson(), json);
    ASSERT_EQ(read.getPath().size(), static_cast<int>(allOperationKinds().size()));
    for (int i = 0; i < read.getPath().size(); ++i)
        EXPECT_EQ(classNameOf(*read.getPath()[i]), allOperationKinds()[i].className);
    EXPECT_FALSE(read.getPathssShow());
    EXPECT_EQ(read.getUuid(), "{node}");

    // Reading an object without keys must leave all three flags false.
    Coordinates empty;
    empty.fromJson(QJsonObject{});
    EXPECT_FALSE(empty.getGraphicsShow() || empty.getPathssShow() || empty.getActiveState());
}

TEST(CoordinatesFactory, LayerColours)
{
    struct Case
    {
        QColor color;
        QString written;
        QColor read;
    };
    // An opaque colour is written as red, green and blue. With transparency the alpha comes first,
    // so 128 becomes the leading 80. An unset colour is written as black and therefore comes back
    // as a valid black.
    const Case cases[] = {
        {QColor(255, 0, 0, 128), "#80ff0000", QColor(255, 0, 0, 128)},
        {QColor(1, 2, 3), "#010203", QColor(1, 2, 3)},
        {QColor(), "#000000", QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        Graphics layer;
        layer.setColor(c.color);
        const QJsonObject json = layer.toJson();
        EXPECT_EQ(json["color"].toString(), c.written);
        Graphics read;
        read.fromJson(json);
        EXPECT_EQ(read.getColor(), c.read);
    }
    Graphics named;
    // Text that names no colour reads as an invalid colour, not as the black used when writing
    // one.
    named.fromJson(QJsonObject{{"color", "no colour"}});
    EXPECT_FALSE(named.getColor().isValid());
}
