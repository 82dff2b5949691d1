/*
 * Reads the XML in one pass into a tree whose elements are owned by their parents. A stack of the
 * open elements shows where each new one belongs, and the id map points into the same tree, so its
 * pointers last only as long as the tree does.
 */
#include "import/svg/SvgTree.h"

#include "import/svg/SvgDocument.h"

#include <QXmlStreamReader>

#include <stdexcept>
#include <string>

namespace svg {

namespace {

std::string xmlError(const QXmlStreamReader& xml)
{
    return "SVG file could not be read: " + xml.errorString().toStdString() + " at line " +
           std::to_string(xml.lineNumber()) + ", column " + std::to_string(xml.columnNumber());
}

} // namespace

Tree readTree(const QByteArray& bytes)
{
    Tree tree;
    // Not owning. The elements live on the heap, so these pointers hold when a children vector
    // grows.
    std::vector<Element*> open;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Checked before the element is made; it also bounds any recursion over the tree, its
            // destruction included.
            if (static_cast<int>(open.size()) >= kMaxSvgDepth)
                throw std::runtime_error("SVG nesting is too deep");
            auto element = std::make_unique<Element>();
            element->name = xml.name().toString();
            element->attributes = xml.attributes();
            element->line = xml.lineNumber();
            Element* raw = element.get();
            if (open.empty()) {
                if (element->name != QLatin1String("svg"))
                    throw std::runtime_error("The file is not an SVG drawing");
                tree.root = std::move(element);
            } else {
                open.back()->children.push_back(std::move(element));
            }
            const QString id = raw->attributes.value(QLatin1String("id")).toString();
            if (!id.isEmpty())
                tree.byId.emplace(id, raw); // the first of a repeated id, as browsers do
            open.push_back(raw);
        } else if (token == QXmlStreamReader::EndElement) {
            if (!open.empty())
                open.pop_back();
        } else if (token == QXmlStreamReader::Characters && !open.empty() && !xml.isWhitespace()) {
            open.back()->hasText = true;
        }
    }
    // The loop also ends on a parse error, so this comes before the root check: broken XML is then
    // reported with its position.
    if (xml.hasError())
        throw std::runtime_error(xmlError(xml));
    if (!tree.root)
        throw std::runtime_error("The file is not an SVG drawing");
    return tree;
}

std::string describe(const Element& element)
{
    return "the <" + element.name.toStdString() + "> element at line " +
           std::to_string(element.line);
}

} // namespace svg
