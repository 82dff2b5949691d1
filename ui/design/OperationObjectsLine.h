#pragma once
// The line above an operation's panel that says which objects Calculate
// will work on. It follows the view's selection while the panel is open, so
// an operation opened with nothing chosen says when the user has picked
// something for it.

#include <boost/signals2/connection.hpp>

#include <QLabel>

#include <string>

class Paths;

class OperationObjectsLine : public QLabel
{
public:
    explicit OperationObjectsLine(QWidget* parent);

    // The operation shown in the panel (null: none); the line keeps only
    // its id, so an operation deleted meanwhile is never read.
    void showFor(const Paths* operation);
    void refresh();

private:
    std::string m_operationId;
    boost::signals2::scoped_connection m_selection;
    boost::signals2::scoped_connection m_selectionEnd;
};
