#pragma once
// An SVG document read into a tree of elements before anything is drawn,
// so that a use element can draw an element defined anywhere in the file
// (before or after it) by its id.

#include <QXmlStreamAttributes>

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace svg {

struct Element
{
    QString name;
    QXmlStreamAttributes attributes;
    qint64 line = 0;
    bool hasText = false; // character data other than white space
    std::vector<std::unique_ptr<Element>> children;
};

struct Tree
{
    std::unique_ptr<Element> root;
    std::map<QString, const Element*> byId;
};

// Throws std::runtime_error for malformed XML (with its line and column),
// nesting deeper than kMaxSvgDepth, or a root that is not svg.
Tree readTree(const QByteArray& bytes);

// "the <name> element at line N", for the messages that name an element.
std::string describe(const Element& element);

} // namespace svg
