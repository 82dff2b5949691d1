#pragma once
// Small helpers of the panel tests: children by object name, the frame's
// title, summary and body, binding every panel of a dialog as the Design
// page does, and the operations of each kind with a fresh id.

#include "model/PathFactory.h"
#include "model/Paths.h"
#include "tests/support/WaitForWindow.h"
#include "ui/operations/panels/FoldStatePanel.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>

namespace panelkit {

template <typename T> T* child(const QWidget* root, const char* name)
{
    return root->findChild<T*>(QString::fromLatin1(name));
}

inline UnitDoubleSpinBox* field(const QWidget* panel, const char* name)
{
    return child<UnitDoubleSpinBox>(panel, name);
}

inline QString summaryOf(const QWidget* panel)
{
    return child<QLabel>(panel, "lblParamDatas")->text();
}

inline bool bodyShown(const QWidget* panel)
{
    return !child<QWidget>(panel, "widgetBody")->isHidden();
}

// Shows `widget` and lets its window appear and its layouts settle, so
// that clicks land on the widgets they aim at.
inline void showSettled(QWidget* widget)
{
    widget->show();
    EXPECT_TRUE(testwait::windowExposed(widget->window()));
    QCoreApplication::processEvents();
}

// A left click, after the layouts changed by the last one have settled. A
// radio button or check box takes it on its indicator: only the indicator
// and the text answer, not the width the layout stretched it to.
inline void click(QWidget* widget)
{
    QCoreApplication::processEvents();
    const bool indicator = qobject_cast<QRadioButton*>(widget) || qobject_cast<QCheckBox*>(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      indicator ? QPoint(6, widget->height() / 2) : QPoint());
}

inline void clickTitle(QWidget* panel)
{
    click(child<QPushButton>(panel, "btnWgtTitle"));
}

// Binds every panel below `dialog` to `id`, as the Design page does.
inline void bindAll(QWidget* dialog, const QString& id)
{
    for (QWidget* panel : dialog->findChildren<QWidget*>())
        if (panel->metaObject()->indexOfMethod("bindFoldPath(QString)") >= 0)
            QMetaObject::invokeMethod(panel, "bindFoldPath", Qt::DirectConnection,
                                      Q_ARG(QString, id));
}

inline QString idOf(const Paths& path)
{
    return QString::fromStdString(path.getId());
}

// A new operation of `kind`, of the class that kind stands for.
inline std::unique_ptr<Paths> operation(PathType kind)
{
    QJsonObject object;
    object.insert(QStringLiteral("type"), static_cast<int>(kind));
    std::unique_ptr<Paths> path = createPathForJson(object);
    path->setType(kind);
    return path;
}

// Replaces the field's text as a user does: select all, type, Return.
inline void typeInto(UnitDoubleSpinBox* box, const QString& text)
{
    auto* edit = box->findChild<QLineEdit*>();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace panelkit
