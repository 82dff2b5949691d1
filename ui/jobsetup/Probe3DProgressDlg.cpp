/*
 * Builds a fixed-size window once and then restyles it in place for each state of a probing cycle.
 * The constructor picks no state, so both buttons are present until setProgress, setSuccess,
 * setFailed or setBtn is called. The two end states share __showEnd and differ in texts, icon and
 * colour. Button presses are passed on as signals and do not close the dialog; that is left to its
 * owner.
 */
#include "ui/jobsetup/Probe3DProgressDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRegion>
#include <QVBoxLayout>

namespace {

// The bar, 6 of spacing and the 12-wide icon make 468, which is the dialog's 500 less the two side
// margins of 16.
constexpr int kBarWidth = 450;
constexpr int kBarHeight = 12;

} // namespace

Probe3DProgressDlg::Probe3DProgressDlg(QWidget* parent, const QString& text, const QString& title)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ControlWidgetDisplayPanel_3DProbeDlg"));
    setWindowTitle(title);
    setFixedSize(500, 146);
    setWindowModality(Qt::WindowModal);
    // The dialog ends by Stop or Confirm only: a closed window would leave
    // the panel's probing flow without an answer.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowCloseButtonHint);

    m_bar = new QProgressBar(this);
    m_bar->setOrientation(Qt::Horizontal);
    m_bar->setRange(0, 0);
    m_bar->setFixedSize(kBarWidth, kBarHeight);
    m_bar->setTextVisible(false);
    // The mask cuts the widget itself to the rounded shape, so a moving chunk cannot show square
    // corners. It is computed once, which works because the size is fixed.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, kBarWidth, kBarHeight), 6, 6);
    m_bar->setMask(QRegion(rounded.toFillPolygon().toPolygon()));

    m_icon = new QLabel(this);
    // The fixed size keeps the icon's place reserved while it has no image, so the bar does not
    // shift.
    m_icon->setFixedSize(12, 12);
    m_icon->setStyleSheet(QString());

    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("textLabel"));
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    m_stop = new QPushButton(this);
    m_stop->setObjectName(QStringLiteral("ControlWidgetDisplayPanel_btnStop"));
    m_stop->setFixedSize(32, 32);
    m_stop->setToolTip(tr("Stop"));
    m_confirm = new QPushButton(tr("Confirm"), this);
    m_confirm->setObjectName(QStringLiteral("btnMainConfirm"));
    m_confirm->setFixedSize(104, 32);

    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(6);
    barRow->addWidget(m_bar);
    barRow->addWidget(m_icon);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(16, 39, 16, 16);
    layout->addLayout(barRow);
    layout->addWidget(m_text);
    layout->addWidget(m_stop, 0, Qt::AlignHCenter);
    layout->addWidget(m_confirm, 0, Qt::AlignHCenter);

    connect(m_stop, &QPushButton::clicked, this, &Probe3DProgressDlg::sigStopClicked);
    connect(m_confirm, &QPushButton::clicked, this, &Probe3DProgressDlg::sigConfirmClicked);
}

Probe3DProgressDlg::~Probe3DProgressDlg() = default;

void Probe3DProgressDlg::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void Probe3DProgressDlg::setText(const QString& text)
{
    m_text->setText(text);
}

void Probe3DProgressDlg::setBtn(bool confirm)
{
    m_confirm->setVisible(confirm);
    m_stop->setVisible(!confirm);
}

QString Probe3DProgressDlg::__cornerRadius() const
{
    // Half of the bar's height of 12 gives 6px, the same radius as the mask.
    return QString::number(m_bar->height() * 0.5) + QStringLiteral("px");
}

void Probe3DProgressDlg::setProgress()
{
    setTitle(tr("Probing in Progress"));
    setText(tr("Probing in progress. Do not operate the machine."));
    setBtn(false);
    // Clears what an earlier end state left, since the same dialog may show another cycle.
    m_icon->setStyleSheet(QString());
    m_bar->setRange(0, 0);
    const QString radius = __cornerRadius();
    m_bar->setStyleSheet(QStringLiteral("QProgressBar{border:none;background:#E0E7ED;"
                                        "border-radius:%1;}"
                                        "QProgressBar::chunk{background:#1777FC;border:none;"
                                        "border-radius:%1;}")
                             .arg(radius));
}

void Probe3DProgressDlg::__showEnd(const char* title, const char* text, const QString& icon,
                                   const QString& colour)
{
    // The callers pass source texts marked with QT_TR_NOOP and they are looked up only here, so
    // the marks must stay for the texts to reach the translation files.
    setTitle(tr(title));
    setText(tr(text));
    setBtn(true);
    m_icon->setStyleSheet(QStringLiteral("image: url(%1);").arg(icon));
    // A range of 0 to 100 ends the busy animation, and at value 0 no chunk is drawn, so the
    // background colour fills the whole bar.
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar{background:%1;border:none;border-radius:%2;}")
                             .arg(colour, __cornerRadius()));
}

void Probe3DProgressDlg::setSuccess()
{
    __showEnd(QT_TR_NOOP("Probing Complete"),
              QT_TR_NOOP("Probing completed. The work origin has been updated."),
              QStringLiteral(":/images/Basic/success.svg"), QStringLiteral("#18CB59"));
}

void Probe3DProgressDlg::setFailed()
{
    __showEnd(QT_TR_NOOP("Probing Failed"),
              QT_TR_NOOP("Probing was not completed. The work origin remains unchanged."),
              QStringLiteral(":/images/Basic/warning.svg"), QStringLiteral("#FF8109"));
}
