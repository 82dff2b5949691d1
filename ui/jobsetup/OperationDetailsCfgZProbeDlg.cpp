/*
 * Frameless dialog for choosing a Z probe reference and its X and Y offsets. The caller loads the
 * current choice through setUI; the user edits it in the radio buttons and spin boxes, which are
 * the only store of the values. OK reads them back and emits sigZProbeConfigured, while Cancel
 * emits sigCloseMaskLayer and leaves the caller's values as they were. Button clicks arrive by
 * object name, and the mouse and paint handlers make up for the missing window frame.
 */
#include "ui/jobsetup/OperationDetailsCfgZProbeDlg.h"

#include "widgets/MenuTitleWdg.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

UnitDoubleSpinBox* zProbeOffsetField(QWidget* parent, const char* name)
{
    auto* field = new UnitDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    field->setFixedSize(96, 32);
    field->setCustomUnit(QString());
    // Offsets may point to either side of the reference, so negative input is allowed along with a
    // range that is symmetric about zero.
    field->setAllowNegative(true);
    field->setRange(-10000, 10000);
    field->setDecimals(2);
    return field;
}

} // namespace

OperationDetailsCfgZProbeDlg::OperationDetailsCfgZProbeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OperationDetailsCfgZProbeDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // With a translucent window Qt fills no background, so paintEvent has to draw the body itself.
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(500, 291);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 0, 5, 0);
    auto* title = new MenuTitleWdg(this);
    title->setObjectName(QStringLiteral("widget_title"));
    title->setFixedHeight(48);
    title->setWindowTitle(tr("Z Probe Config"));
    title->setContentsMargins(16, 12, 16, 0);
    title->setClooseBtnVisible(false);
    outer->addWidget(title);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget_3"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(24, 26, 24, 0);
    auto* radios = new QHBoxLayout;
    rbWorkOrigin = new QRadioButton(tr("Work Origin"), body);
    rbWorkOrigin->setObjectName(QStringLiteral("rbWorkOrigin"));
    rbPathOrigin = new QRadioButton(tr("Path Origin"), body);
    rbPathOrigin->setObjectName(QStringLiteral("rbPathOrigin"));
    // Both buttons share the parent body, which makes them exclusive: checking one clears the
    // other.
    for (QRadioButton* rb : {rbWorkOrigin, rbPathOrigin}) {
        rb->setMinimumHeight(17);
        radios->addWidget(rb);
    }
    // One button must be checked from the start, because the OK handler reads "not path origin" as
    // work origin.
    rbPathOrigin->setChecked(true);
    v->addLayout(radios);
    auto* fields = new QHBoxLayout;
    auto* xLabel = new QLabel(tr("X Offset:"), body);
    xLabel->setObjectName(QStringLiteral("label_WorkOrigin"));
    doubleSpin_XOffset = zProbeOffsetField(body, "doubleSpin_XOffset");
    auto* yLabel = new QLabel(tr("Y Offset:"), body);
    yLabel->setObjectName(QStringLiteral("label_PathOrigin"));
    doubleSpin_YOffset = zProbeOffsetField(body, "doubleSpin_YOffset");
    fields->addWidget(xLabel);
    fields->addWidget(doubleSpin_XOffset);
    fields->addWidget(yLabel);
    fields->addWidget(doubleSpin_YOffset);
    v->addLayout(fields);
    outer->addWidget(body, 1);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("widget_5"));
    buttons->setMaximumHeight(72);
    auto* h = new QHBoxLayout(buttons);
    h->setContentsMargins(0, 16, 24, 24);
    h->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), buttons);
    cancel->setObjectName(QStringLiteral("pushButton_ZProbe_Cancel"));
    auto* ok = new QPushButton(tr("OK"), buttons);
    ok->setObjectName(QStringLiteral("btnTxtMain_ZProbe_OK"));
    for (QPushButton* b : {cancel, ok}) {
        b->setMinimumSize(104, 32);
        h->addWidget(b);
    }
    outer->addWidget(buttons);
    // Matches slots named on_<object name>_<signal> to the children, so it has to run after the
    // buttons exist and carry their names. Renaming a button without its slot silently cuts the
    // connection.
    QMetaObject::connectSlotsByName(this);
}

void OperationDetailsCfgZProbeDlg::setUI(int index, double x, double y)
{
    // Selects by checking the wanted button, since an exclusive group clears the other one itself.
    // Index 0, for example, changes no button, yet both offsets are still replaced.
    if (index == 2)
        rbPathOrigin->setChecked(true);
    else if (index == 1)
        rbWorkOrigin->setChecked(true);
    doubleSpin_XOffset->setValue(x);
    doubleSpin_YOffset->setValue(y);
}

void OperationDetailsCfgZProbeDlg::on_btnTxtMain_ZProbe_OK_clicked()
{
    // Uses the same numbering as setUI, so a value emitted here can be passed back unchanged.
    const int index = rbPathOrigin->isChecked() ? 2 : 1;
    emit sigZProbeConfigured(index, doubleSpin_XOffset->getValue(), doubleSpin_YOffset->getValue());
    close();
}

void OperationDetailsCfgZProbeDlg::on_pushButton_ZProbe_Cancel_clicked()
{
    emit sigCloseMaskLayer();
    close();
}

void OperationDetailsCfgZProbeDlg::paintEvent(QPaintEvent*)
{
    DialogDragMove::paintRoundedBody(*this);
}

void OperationDetailsCfgZProbeDlg::mousePressEvent(QMouseEvent* event)
{
    // The drag helper sees the event first, then the base class gets its normal handling; move and
    // release follow the same order.
    drag.press(*this, event);
    QDialog::mousePressEvent(event);
}

void OperationDetailsCfgZProbeDlg::mouseMoveEvent(QMouseEvent* event)
{
    drag.move(*this, event);
    QDialog::mouseMoveEvent(event);
}

void OperationDetailsCfgZProbeDlg::mouseReleaseEvent(QMouseEvent* event)
{
    drag.release(event);
    QDialog::mouseReleaseEvent(event);
}
