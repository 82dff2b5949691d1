#pragma once
// Base of the selection popups that open from a choose-objects button; the
// Design page keeps its object dialog open for clicks inside one.

#include <QWidget>

class SelectObjectPopupBase : public QWidget
{
    Q_OBJECT

public:
    explicit SelectObjectPopupBase(QWidget* parent = nullptr) : QWidget(parent) {}
};
