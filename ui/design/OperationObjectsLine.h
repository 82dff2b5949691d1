#pragma once
// The line above an operation's panel that says which objects Calculate
// will work on. It follows the view's selection while the panel is open, so
// an operation opened with nothing chosen says when the user has picked
// something for it.

#include <boost/signals2/connection.hpp>

#include <QLabel>

#include <string>
#include <vector>

class Paths;

class OperationObjectsLine : public QLabel
{
public:
    explicit OperationObjectsLine(QWidget* parent);

    // The operation shown in the panel (null: none); the line keeps only
    // its id, so an operation deleted meanwhile is never read.
    void showFor(const Paths* operation);
    void refresh();
    // The view's selection when the operation's panel opened; for another
    // operation, the selection as it stands (nothing picked since).
    std::vector<std::string> selectionWhenOpened(const Paths& operation) const;

private:
    std::string m_operationId;
    std::vector<std::string> m_openedWith;
    boost::signals2::scoped_connection m_selection;
    boost::signals2::scoped_connection m_selectionEnd;
};
