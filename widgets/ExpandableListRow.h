#pragma once
// What ExpandableListWidget needs of an editable row widget in its
// material-list mode: the add, edit and delete buttons, the selected look,
// editing the name, and the signals of those actions. The material library
// implements it (MaterialItemWidget) and installs a factory on the list, so
// the kit stays free of the library.

#include <QWidget>

#include <functional>

class ExpandableListRow : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Kind 0: the add button as `visible` says, edit and delete hidden.
    // Kind 1: add hidden, edit and delete together as `visible` says.
    virtual void setButtonVisible(int kind, bool visible) = 0;
    virtual void setSelected(bool selected) = 0;

public slots:
    // Opens the name for editing; `addFlag` goes out with the finished edit.
    virtual void sltEditLineEdit(bool addFlag) = 0;

signals:
    void sigAddItem(int nlevel);
    void siglineEditEditFinshed(QString text, bool addFlag);
    void sigDeleteItem();
};

// Makes the row widget for a group (empty prefix) or an entry.
using ExpandableRowFactory =
    std::function<ExpandableListRow*(const QString& prefix, const QString& text, bool official)>;
