#pragma once
// The chooser of a new operation's kind. Its kinds are not built yet.

#include <QWidget>

class AddKnifeTypeDlg : public QWidget
{
    Q_OBJECT

public:
    explicit AddKnifeTypeDlg(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("AddKnifeTypeDlg"));
    }
};
