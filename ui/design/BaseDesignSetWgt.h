#pragma once
// "Setup": a small floating panel with the project's machine model, collet
// list and stock: material (with its picture), shape and sizes. A change of
// shape is written into the project (and marks it changed); a change of
// shape or size is reported with sigStockSizeChanged, whose receiver
// stores the sizes. A size outside 1 to 500 mm is shown as a finding on its
// field and not reported. The fold button folds the stock block into a
// one-line summary; the panel is folded when first shown.
//
// Every value shown is read from the current project; the panel keeps no
// state of its own. It has no host yet: whoever places it calls
// updateUIInfo before showing it.

#include "project/StockShapeType.h"

#include <QString>
#include <QWidget>

class CusComboBox;
class MenuTitleWdg;
class QLabel;
class QPushButton;
class UnitDoubleSpinBox;

// True when a and b differ by less than eps.
bool isEqual(double a, double b, double eps);

class BaseDesignSetWgt : public QWidget
{
    Q_OBJECT

public:
    explicit BaseDesignSetWgt(QWidget* parent = nullptr);
    ~BaseDesignSetWgt() override;

    // Fills every control from the current project.
    void updateUIInfo();

signals:
    void sigcloseBtnCheckable(QString dlgName);
    void sigStockSizeChanged(double dLength, double dWidth, double dHeight, double dDiameter = 20.0,
                             StockShapeType emShapeType = Square);

public slots:
    void sltCloseWindow();

private slots:
    void on_btnBlankUpFold_clicked(bool checked);
    void on_cmbShape_currentIndexChanged(int index);
    void on_dspbLength_editingFinished();
    void on_dspbWidth_editingFinished();
    void on_dspbHeight_editingFinished();
    void on_dspbDiameter_editingFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Form;

    void buildForm();
    void __updateSizeUI();
    void sizeEdited(UnitDoubleSpinBox* field, double stored);
    void emitSizes();
    QString summaryLine() const;
    void refit();

    Form* ui = nullptr;
};
