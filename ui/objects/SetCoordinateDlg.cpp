#include "ui/objects/SetCoordinateDlg.h"

#include "widgets/MyMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The origin on the rotary axis: the centre of the stock's left end.
constexpr int kRotaryOrigin = 11;
// The default origin of flat stock: the front left corner of the top face.
constexpr int kDefaultOrigin = 0;

QCheckBox* faceBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

SetCoordinateDlg::SetCoordinateDlg(const bool& is4D, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetCoordinateDlg"));
    setWindowTitle(tr("Set Origin & Machining Face Visibility"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Machining faces"), this));
    auto* faces = new QGridLayout;
    chkTop = faceBox(this, "chkTop", tr("Top"));
    chkBottom = faceBox(this, "chkBottom", tr("Bottom"));
    chkFront = faceBox(this, "chkFront", tr("Front"));
    chkBack = faceBox(this, "chkBack", tr("Back"));
    faces->addWidget(chkTop, 0, 0);
    faces->addWidget(chkBottom, 0, 1);
    faces->addWidget(chkFront, 1, 0);
    faces->addWidget(chkBack, 1, 1);
    layout->addLayout(faces);
    layout->addWidget(new QLabel(tr("Work origin"), this));
    cmbOrigin = new QComboBox(this);
    cmbOrigin->setObjectName(QStringLiteral("cmbOrigin"));
    // The corners and the centre of the stock's top face.
    const QStringList origins = {tr("Front left"), tr("Front right"), tr("Centre"), tr("Back left"),
                                 tr("Back right")};
    for (int point = 0; point < origins.size(); ++point)
        cmbOrigin->addItem(origins[point], point);
    layout->addWidget(cmbOrigin);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOk = new QPushButton(tr("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &SetCoordinateDlg::on_btnOk_clicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    reset();
    setIs4DType(is4D);
}

void SetCoordinateDlg::reset()
{
    setCheckState(true, false, false, false);
    cmbOrigin->setCurrentIndex(cmbOrigin->findData(kDefaultOrigin));
}

void SetCoordinateDlg::setCheckState(const bool& top, const bool& bottom, const bool& front,
                                     const bool& back)
{
    chkTop->setChecked(top);
    chkBottom->setChecked(bottom);
    chkFront->setChecked(front);
    chkBack->setChecked(back);
}

void SetCoordinateDlg::setIs4DType(const bool& is4D)
{
    fourAxis = is4D;
    chkFront->setVisible(is4D);
    chkBack->setVisible(is4D);
    // The rotary origin is fixed; only flat stock offers a choice.
    cmbOrigin->setEnabled(!is4D);
}

OriginPoint SetCoordinateDlg::originPoint() const
{
    return OriginPoint(fourAxis ? kRotaryOrigin : cmbOrigin->currentData().toInt());
}

void SetCoordinateDlg::on_btnOk_clicked()
{
    const bool top = chkTop->isChecked();
    const bool bottom = chkBottom->isChecked();
    // Hidden faces are no choice of the flat form.
    const bool front = fourAxis && chkFront->isChecked();
    const bool back = fourAxis && chkBack->isChecked();
    if (!top && !bottom && !front && !back) {
        MyMessageBox::warning(this, tr("Warning"), tr("At least one perspective is required!"));
        return;
    }
    emit sigEditCoordinate(top, bottom, front, back, originPoint());
    accept();
}
