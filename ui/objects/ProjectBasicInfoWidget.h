#pragma once
// The stock, machine and material panel: the setup page of a guided scheme
// and the project panel of custom mode. Its inputs are not built yet.

#include <QWidget>

class ProjectBasicInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectBasicInfoWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    void updateUIInfo() {}

signals:
    void sigcloseBtnCheckable(QString dialogName);
    void sigSetAnchorMode(int mode);
    void sig3DReliefSchemeAlign();
    void sigAutoscale();
    void sigFilterStrings(QStringList filters);
};
