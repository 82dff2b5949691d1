#pragma once
// A stand-in for the main window in tests of the web hand-offs: a widget
// with the two slots the hand-offs call by name, recording each call.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class RecordingOpener : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    QStringList openedProjects;
    QList<QPair<QString, int>> uploadedModels;

public slots:
    void sltOpenProject(QString path);
    void sltOpenUploadedModel(QString path, int axisFilter);
};
