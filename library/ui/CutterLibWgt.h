#pragma once
// The cutter library dialog, one for the whole program run: it keeps its
// state between openings. Without a database its lists are empty. The
// choose button is for pages that pick a cutter; the main window hides it.
//
// Lifetime: made on first use with no parent; deleted when the application
// is about to quit (a widget must not outlive the application object).

#include <QDialog>

class QPushButton;

class CutterLibWgt : public QDialog
{
    Q_OBJECT

public:
    static CutterLibWgt* getInstance();

    void set_butten_enabled(const bool& enabled);
    // Reloads which materials each tool has cutting data for.
    void refreshMaterialAssociations();

    QPushButton* chooseButton() const { return chooseBtn; }
    int materialRefreshCount() const { return refreshCount; }

signals:
    void sigDataBaseChanged();

private:
    CutterLibWgt();

    QPushButton* chooseBtn = nullptr;
    int refreshCount = 0;
};
