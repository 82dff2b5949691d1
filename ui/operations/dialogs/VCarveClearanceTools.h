#pragma once
// The clearance tools of the V-carve form: an ordered list of cutters that
// clear the area after the V-bit. Two stores hold the same tools in the
// same order: the tree, one entry per tool named after it whose twelve
// hidden children hold its cutting values as texts (what the detail grid
// shows and edits, and what Calculate writes), and a list of the tools
// themselves, which gives Calculate each tool's ids and Add Tool its
// preselection. Tools come from the shared cutter library through the
// modal seam, as the tool panel takes them.

#include "model/Tool.h"

#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class VCarveClearanceTools : public QObject
{
    Q_OBJECT
public:
    // The widgets of the form's clearance section; the form owns them.
    struct Widgets
    {
        QTreeWidget* tree = nullptr;
        QToolButton* moveUp = nullptr;
        QToolButton* moveDown = nullptr;
        QPushButton* add = nullptr;
        QPushButton* remove = nullptr;
        QLabel* name = nullptr;
        QLabel* diameter = nullptr;
        QLineEdit* stepOver = nullptr;
        QLineEdit* stepDown = nullptr;
        QLineEdit* feedrate = nullptr;
        QLineEdit* plungeFeedrate = nullptr;
        QLineEdit* spindleSpeed = nullptr;
        QLineEdit* toolNumber = nullptr;
    };

    // `dialog` parents the boxes; the detail edits get their validators.
    VCarveClearanceTools(const Widgets& widgets, QWidget* dialog);

    // A tool as the library hands it out (step over as a percentage of the
    // cutting diameter), appended and made current.
    void receiveToolClearn(const Tool& tool);
    // The clearance tools of an operation (its tools after the V-bit), their
    // step over as stored, in millimetres.
    void load(const QList<Tool*>& tools);
    // Both stores emptied, the detail grid back to its defaults.
    void reset();

    // New tools for the operation, in tree order, with the ids of the list
    // tool at each position; the caller owns them.
    QList<Tool*> toolsForOperation() const;
    // "Tool:" and the entries' names.
    QString summary() const;
    // The refusal of the first required value of an entry that is empty or
    // no number ("Feed Rate (Flat 3): enter a number."), or an empty text.
    QString firstUnreadable() const;

    int count() const { return tools.size(); }
    const QList<Tool>& listTools() const { return tools; }

private:
    void chooseFromLibrary();
    void removeCurrent();
    void moveCurrent(int step);
    void showCurrent();
    void applyMoveButtons();
    void writeThrough(int child, const QString& text);
    QTreeWidgetItem* append(const QString& name, const QStringList& children);
    void removeItem(QTreeWidgetItem* item);
    int currentRow() const;

    Widgets ui;
    QWidget* dialog;
    QList<Tool> tools;
    // Set while a move rearranges the tree, whose selection changes then
    // show nothing.
    bool moving = false;
};
