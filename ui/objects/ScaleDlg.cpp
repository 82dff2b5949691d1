#include "ui/objects/ScaleDlg.h"

#include "render/gizmo/Gizmo3D.h"

#include "ui_ScaleDlg.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kScaleFullHeight = 240;

} // namespace

ScaleDlg::ScaleDlg(QWidget* parent)
    : FloatingObjectDialog(QStringLiteral("ScaleDlg"), parent), ui(new Ui::ScaleDlg)
{
    ui->setupUi(this);
    ScaleXYZSame(ui->checkBox->isChecked());
    ui->titleWdg->setWindowTitle(tr("Scale(S)"));
    __InitUi();
    __showSizes(0.0f, 0.0f, 0.0f);
}

ScaleDlg::~ScaleDlg()
{
    delete ui;
}

void ScaleDlg::__InitUi()
{
    connect(ui->titleWdg, &MenuTitleWdg::sigCloseWindow, this, &ScaleDlg::sltCloseWindow);
    ui->UnitDouble_ScaleX->setDirectionText(QStringLiteral("X"));
    ui->UnitDouble_ScaleY->setDirectionText(QStringLiteral("Y"));
    ui->UnitDouble_ScaleZ->setDirectionText(QStringLiteral("Z"));
    for (UnitDoubleSpinBox* box :
         {ui->UnitDouble_ScaleX, ui->UnitDouble_ScaleY, ui->UnitDouble_ScaleZ})
        connect(box, &UnitDoubleSpinBox::editingFinished, this, &ScaleDlg::sltSizeChanged);
}

void ScaleDlg::__showSizes(float x, float y, float z)
{
    ui->UnitDouble_ScaleX->setValue(x);
    ui->UnitDouble_ScaleY->setValue(y);
    ui->UnitDouble_ScaleZ->setValue(z);
    m_fLastSizeX = static_cast<float>(ui->UnitDouble_ScaleX->getValue());
    m_fLastSizeY = static_cast<float>(ui->UnitDouble_ScaleY->getValue());
    m_fLastSizeZ = static_cast<float>(ui->UnitDouble_ScaleZ->getValue());
}

void ScaleDlg::setObjSize(const float& length, const float& width, const float& height)
{
    m_bUpdating = true;
    __showSizes(length, width, height);
    m_bUpdating = false;
}

void ScaleDlg::sltSizeChanged()
{
    if (m_bUpdating || !qobject_cast<QWidget*>(sender()))
        return;
    const QObject* from = sender();
    float size[3] = {static_cast<float>(ui->UnitDouble_ScaleX->getValue()),
                     static_cast<float>(ui->UnitDouble_ScaleY->getValue()),
                     static_cast<float>(ui->UnitDouble_ScaleZ->getValue())};
    const float last[3] = {m_fLastSizeX, m_fLastSizeY, m_fLastSizeZ};
    if (m_bHasSelection) {
        if (ui->checkBox->isChecked()) {
            const int axis = from == ui->UnitDouble_ScaleX   ? 0
                             : from == ui->UnitDouble_ScaleY ? 1
                                                             : 2;
            if (last[axis] != 0.0f) {
                const float ratio = size[axis] / last[axis];
                for (int other = 0; other < 3; ++other)
                    if (other != axis)
                        size[other] = last[other] * ratio;
            }
        }
        if (m_bObj2D)
            size[2] = 0.0f;
    }
    bool refused = !std::isfinite(size[0]) || !std::isfinite(size[1]) || !std::isfinite(size[2]);
    // An axis the selection has an extent on keeps one: 0 or a negative size
    // would flatten or invert it. A 2D shape's Z is not scaled.
    for (int axis = 0; m_bHasSelection && axis < (m_bObj2D ? 2 : 3); ++axis)
        if (size[axis] <= 0.0f && size[axis] != last[axis])
            refused = true;
    if (refused) {
        m_bUpdating = true;
        __showSizes(last[0], last[1], last[2]);
        m_bUpdating = false;
        return;
    }
    m_bUpdating = true;
    __showSizes(size[0], size[1], size[2]);
    m_bUpdating = false;
    if (m_bHasSelection)
        emit sigScaleObj(m_fLastSizeX, m_fLastSizeY, m_fLastSizeZ);
}

void ScaleDlg::on_checkBox_stateChanged(int state)
{
    const bool linked = state == Qt::Checked;
    ScaleXYZSame(linked);
    emit sigIsLinkXYZ(linked);
}

int ScaleDlg::__heightFor(bool is2D) const
{
    if (!is2D)
        return kScaleFullHeight;
    const QWidget* z = ui->UnitDouble_ScaleZ;
    const int zHeight = std::clamp(z->height(), z->minimumHeight(), z->maximumHeight());
    return kScaleFullHeight - zHeight - 2 * ui->verticalLayout->spacing();
}

void ScaleDlg::setHasSelection(bool has)
{
    m_bHasSelection = has;
    if (has)
        return;
    m_bObj2D = false;
    ui->UnitDouble_ScaleZ->show();
    resize(width(), kScaleFullHeight);
    m_bUpdating = true;
    __showSizes(0.0f, 0.0f, 0.0f);
    m_bUpdating = false;
}

void ScaleDlg::setCurObjType(const bool& is2D)
{
    m_bObj2D = is2D;
    ui->UnitDouble_ScaleZ->setVisible(!is2D);
    resize(width(), __heightFor(is2D));
}
