#include "ui/design/BaseDesignSetWgt.h"

#include "library/MaterialDataCtrl.h"
#include "project/ProjectManager.h"
#include "ui/objects/StockNumberText.h"
#include "widgets/CusComboBox.h"
#include "widgets/MenuTitleWdg.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kStockMinimum = 1.0;
constexpr double kStockMaximum = 500.0;
constexpr double kUnchangedSize = 1e-9;

QLabel* setupLabel(const QString& text, const char* name, QWidget* parent, int height = 0)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    if (height > 0)
        label->setFixedHeight(height);
    return label;
}

} // namespace

bool isEqual(double a, double b, double eps)
{
    return std::fabs(a - b) < eps;
}

struct BaseDesignSetWgt::Form
{
    MenuTitleWdg* titleWdg = nullptr;
    CusComboBox* cmbMachine = nullptr;
    CusComboBox* cmbDiameter = nullptr;
    QPushButton* btnBlankUpFold = nullptr;
    QWidget* widgetWorkblank = nullptr;
    QLabel* labelRoughImage = nullptr;
    QLabel* lblRoughcast = nullptr;
    CusComboBox* cmbMaterial = nullptr;
    QLabel* lblShape = nullptr;
    CusComboBox* cmbShape = nullptr;
    QLabel* lblLength = nullptr;
    QLabel* lblWidth = nullptr;
    QLabel* lblHeight = nullptr;
    QLabel* lblDiameter = nullptr;
    UnitDoubleSpinBox* dspbLength = nullptr;
    UnitDoubleSpinBox* dspbWidth = nullptr;
    UnitDoubleSpinBox* dspbHeight = nullptr;
    UnitDoubleSpinBox* dspbDiameter = nullptr;
};

BaseDesignSetWgt::BaseDesignSetWgt(QWidget* parent) : QWidget(parent), ui(new Form)
{
    buildForm();
    QMetaObject::connectSlotsByName(this);
    ui->titleWdg->setWindowTitle(tr("Setup"));
    connect(ui->titleWdg, &MenuTitleWdg::sigCloseWindow, this, &BaseDesignSetWgt::sltCloseWindow);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->cmbMaterial->setEnabled(false);
    on_btnBlankUpFold_clicked(true);
}

BaseDesignSetWgt::~BaseDesignSetWgt()
{
    delete ui;
}

void BaseDesignSetWgt::buildForm()
{
    setObjectName(QStringLiteral("BaseDesignSetWgt"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedWidth(280);
    setMaximumHeight(800);
    resize(280, 754);
    auto* layout = new QVBoxLayout(this);

    ui->titleWdg = new MenuTitleWdg(this);
    ui->titleWdg->setObjectName(QStringLiteral("titleWdg"));
    layout->addWidget(ui->titleWdg);

    layout->addWidget(setupLabel(tr("Device Model"), "label", this, 16));
    ui->cmbMachine = new CusComboBox(this);
    ui->cmbMachine->setObjectName(QStringLiteral("cmbMachine"));
    ui->cmbMachine->setFixedHeight(48);
    ui->cmbMachine->setIconSize(QSize(32, 32));
    ui->cmbMachine->addItem(QIcon(QStringLiteral(":/images/Quenby.jpg")), tr("Quenby"), QVariant());
    ui->cmbMachine->addItem(QIcon(QStringLiteral(":/images/Lisko.jpg")), tr("Lisko"), QVariant());
    ui->cmbMachine->addItem(QIcon(QStringLiteral(":/images/Orvik.jpg")), tr("ORVIK"), QVariant());
    layout->addWidget(ui->cmbMachine);

    layout->addWidget(setupLabel(tr("Spindle Collet Diameter"), "label_2", this, 16));
    ui->cmbDiameter = new CusComboBox(this);
    ui->cmbDiameter->setObjectName(QStringLiteral("cmbDiameter"));
    ui->cmbDiameter->setFixedHeight(32);
    for (const char* collet : {"3mm", "3.175mm", "4mm", "6mm", "6.35mm"})
        ui->cmbDiameter->addItem(tr(collet), QVariant());
    layout->addWidget(ui->cmbDiameter);

    ui->btnBlankUpFold = new QPushButton(tr("Stock"), this);
    ui->btnBlankUpFold->setObjectName(QStringLiteral("btnBlankUpFold"));
    ui->btnBlankUpFold->setCheckable(true);
    ui->btnBlankUpFold->setChecked(false);
    ui->btnBlankUpFold->setFixedHeight(32);
    layout->addWidget(ui->btnBlankUpFold);

    ui->widgetWorkblank = new QWidget(this);
    ui->widgetWorkblank->setObjectName(QStringLiteral("widgetWorkblank"));
    auto* block = new QGridLayout(ui->widgetWorkblank);
    ui->lblRoughcast = setupLabel(QString(), "lblRoughcast", ui->widgetWorkblank);
    ui->lblRoughcast->setFixedSize(150, 110);
    QFont small = ui->lblRoughcast->font();
    small.setPointSize(9);
    ui->lblRoughcast->setFont(small);
    ui->lblRoughcast->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->lblRoughcast->setScaledContents(true);
    ui->lblRoughcast->setPixmap(QPixmap(QStringLiteral(":/images/rough.png")));
    block->addWidget(ui->lblRoughcast, 0, 0, 1, 2);
    // The material picture lies beneath the stock drawing.
    ui->labelRoughImage = setupLabel(QString(), "label_rough_image", ui->widgetWorkblank);
    ui->labelRoughImage->setFixedSize(140, 100);
    ui->labelRoughImage->setScaledContents(true);
    ui->labelRoughImage->move(10, 0);
    ui->labelRoughImage->lower();

    block->addWidget(setupLabel(tr("Stock Material"), "lblMaterial", ui->widgetWorkblank), 1, 0);
    ui->cmbMaterial = new CusComboBox(ui->widgetWorkblank);
    ui->cmbMaterial->setObjectName(QStringLiteral("cmbMaterial"));
    ui->cmbMaterial->setMinimumWidth(120);
    ui->cmbMaterial->setFixedHeight(32);
    block->addWidget(ui->cmbMaterial, 1, 1);

    ui->lblShape = setupLabel(tr("Stock Shape"), "lblShape", ui->widgetWorkblank, 16);
    block->addWidget(ui->lblShape, 2, 0);
    ui->cmbShape = new CusComboBox(ui->widgetWorkblank);
    ui->cmbShape->setObjectName(QStringLiteral("cmbShape"));
    ui->cmbShape->setMinimumWidth(120);
    ui->cmbShape->setFixedHeight(32);
    ui->cmbShape->addItem(tr("RoundBar"), QVariant());
    ui->cmbShape->addItem(tr("Square"), QVariant());
    block->addWidget(ui->cmbShape, 2, 1);

    const struct
    {
        QLabel** label;
        UnitDoubleSpinBox** field;
        const char* labelName;
        const char* fieldName;
        const char* text;
    } sizes[] = {
        {&ui->lblLength, &ui->dspbLength, "lblLength", "dspbLength", QT_TR_NOOP("Length(X)")},
        {&ui->lblWidth, &ui->dspbWidth, "lblWidth", "dspbWidth", QT_TR_NOOP("Width(Y)")},
        {&ui->lblHeight, &ui->dspbHeight, "lblHeight", "dspbHeight", QT_TR_NOOP("Height(Z)")},
        {&ui->lblDiameter, &ui->dspbDiameter, "lblDiameter", "dspbDiameter",
         QT_TR_NOOP("Diameter(D)")},
    };
    int row = 3;
    for (const auto& size : sizes) {
        *size.label = setupLabel(tr(size.text), size.labelName, ui->widgetWorkblank);
        auto* field = new UnitDoubleSpinBox(ui->widgetWorkblank);
        field->setObjectName(QLatin1String(size.fieldName));
        field->setFixedHeight(32);
        // Checked: a size outside the range stays as typed and is reported
        // on the field instead of being clamped.
        field->setFieldLabel(tr(size.text));
        field->setRangeChecked(true);
        field->setRange(kStockMinimum, kStockMaximum);
        *size.field = field;
        block->addWidget(*size.label, row, 0);
        block->addWidget(field, row, 1);
        ++row;
    }
    layout->addWidget(ui->widgetWorkblank);
    layout->addStretch();
}

void BaseDesignSetWgt::updateUIInfo()
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const StockInfo& stock = project.stStockInfo;
    QPixmap picture;
    picture.loadFromData(stock.material.picture);
    const QIcon icon = picture.isNull() ? QIcon() : QIcon(picture);
    if (ui->cmbMaterial->count() == 0)
        for (const MaterialObj& material : MaterialDataCtrl::getInstance()->getLstMaterialObj())
            ui->cmbMaterial->addItem(icon, material.materialSubcategoryName, QVariant());
    ui->cmbMachine->setCurrentIndex(project.emMachineType);
    ui->cmbMaterial->setCurrentText(stock.materialobj.materialSubcategoryName);
    // A file may hold any shape number; all but 0 are measured as a block.
    ui->cmbShape->setCurrentIndex(stock.StockShape == RoundBar ? 0 : 1);
    ui->lblShape->setVisible(project.b4DType);
    ui->cmbShape->setVisible(project.b4DType);
    ui->labelRoughImage->setPixmap(picture);
    ui->dspbLength->setValue(stock.length);
    ui->dspbWidth->setValue(stock.width);
    ui->dspbHeight->setValue(stock.height);
    ui->dspbDiameter->setValue(stock.diameter);
    on_cmbShape_currentIndexChanged(ui->cmbShape->currentIndex());
}

QString BaseDesignSetWgt::summaryLine() const
{
    QStringList parts{ui->cmbMaterial->currentText(), ui->cmbShape->currentText()};
    if (ui->cmbShape->currentIndex() != 0)
        parts << QStringLiteral("X:") + formatStockNumber(ui->dspbLength->getValue())
              << QStringLiteral("Y:") + formatStockNumber(ui->dspbWidth->getValue())
              << QStringLiteral("Z:") + formatStockNumber(ui->dspbHeight->getValue());
    else
        parts << QStringLiteral("X:") + formatStockNumber(ui->dspbLength->getValue())
              << QStringLiteral("D:") + formatStockNumber(ui->dspbDiameter->getValue());
    return parts.join(QLatin1Char(','));
}

void BaseDesignSetWgt::on_btnBlankUpFold_clicked(bool checked)
{
    const QString summary = summaryLine();
    ui->widgetWorkblank->setVisible(checked);
    if (checked) {
        ui->btnBlankUpFold->setIcon(QIcon(QStringLiteral(":/images/btnUpFoldArrow.svg")));
        ui->btnBlankUpFold->setText(tr("Stock"));
    } else {
        ui->btnBlankUpFold->setIcon(QIcon(QStringLiteral(":/images/btnUpFoldRightArrow.svg")));
        ui->btnBlankUpFold->setText(summary);
    }
    refit();
    update();
}

void BaseDesignSetWgt::on_cmbShape_currentIndexChanged(int index)
{
    const bool heldSquare =
        ProjectManager::getInstance().getPrjWorkblankInfo().StockShape != RoundBar;
    __updateSizeUI();
    if (heldSquare == (index != 0))
        return;
    // The new shape is in the project now: without the mark a close would
    // drop it unasked.
    ProjectManager::getInstance().setIsProjectChanged(true);
    emitSizes();
}

void BaseDesignSetWgt::__updateSizeUI()
{
    const bool square = ui->cmbShape->currentIndex() != 0;
    ui->lblLength->show();
    ui->dspbLength->show();
    ui->lblWidth->setVisible(square);
    ui->dspbWidth->setVisible(square);
    ui->lblHeight->setVisible(square);
    ui->dspbHeight->setVisible(square);
    ui->lblDiameter->setVisible(!square);
    ui->dspbDiameter->setVisible(!square);
    ui->lblRoughcast->setPixmap(QPixmap(square ? QStringLiteral(":/images/rough-4axis-1.png")
                                               : QStringLiteral(":/images/rough-4axis-2.png")));
    ProjectManager::getInstance().getProjectInfo().stStockInfo.StockShape =
        square ? Square : RoundBar;
    refit();
}

void BaseDesignSetWgt::emitSizes()
{
    // A size with a finding on its field is not sent; the field shows why.
    const bool square = ui->cmbShape->currentIndex() != 0;
    QList<UnitDoubleSpinBox*> used{ui->dspbLength};
    if (square)
        used << ui->dspbWidth << ui->dspbHeight;
    else
        used << ui->dspbDiameter;
    for (const UnitDoubleSpinBox* field : used)
        if (!field->rangeError().isEmpty())
            return;
    emit sigStockSizeChanged(ui->dspbLength->getValue(), ui->dspbWidth->getValue(),
                             ui->dspbHeight->getValue(), ui->dspbDiameter->getValue(),
                             StockShapeType(ui->cmbShape->currentIndex()));
}

void BaseDesignSetWgt::sizeEdited(UnitDoubleSpinBox* field, double stored)
{
    if (isEqual(stored, field->getValue(), kUnchangedSize))
        return;
    emitSizes();
}

void BaseDesignSetWgt::on_dspbLength_editingFinished()
{
    sizeEdited(ui->dspbLength, ProjectManager::getInstance().getPrjWorkblankInfo().length);
}

void BaseDesignSetWgt::on_dspbWidth_editingFinished()
{
    sizeEdited(ui->dspbWidth, ProjectManager::getInstance().getPrjWorkblankInfo().width);
}

void BaseDesignSetWgt::on_dspbHeight_editingFinished()
{
    sizeEdited(ui->dspbHeight, ProjectManager::getInstance().getPrjWorkblankInfo().height);
}

void BaseDesignSetWgt::on_dspbDiameter_editingFinished()
{
    sizeEdited(ui->dspbDiameter, ProjectManager::getInstance().getPrjWorkblankInfo().diameter);
}

void BaseDesignSetWgt::refit()
{
    if (layout())
        layout()->activate();
    resize(sizeHint());
}

void BaseDesignSetWgt::sltCloseWindow()
{
    hide();
    emit sigcloseBtnCheckable(QStringLiteral("DesignWgt"));
}

void BaseDesignSetWgt::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void BaseDesignSetWgt::closeEvent(QCloseEvent* event)
{
    emit sigcloseBtnCheckable(QStringLiteral("DesignWgt"));
    QWidget::closeEvent(event);
}

void BaseDesignSetWgt::showEvent(QShowEvent* event)
{
    on_btnBlankUpFold_clicked(ui->btnBlankUpFold->isChecked());
    QWidget::showEvent(event);
}
