/*
 * Lets the user pick the hand of a thread and, for the 2D thread, whether it is internal or
 * external, and copies these between the form and a ThreadBasePath. setCurrentPathType comes
 * first: until the kind is a thread kind, loading and storing do nothing. The radio buttons hold
 * the choices themselves, so there is no second copy to keep in step. A press on a picture is
 * turned into a click on its button by the event filter, and folding the panel rebuilds the
 * summary from the buttons and the stored diameter.
 */
#include "ui/operations/panels/PathThreadTypeWidget.h"

#include "model/ThreadBasePath.h"
#include "ui/operations/panels/PanelFrame.h"
#include "ui_PathThreadTypeWidget.h"

#include <QMouseEvent>

PathThreadTypeWidget::PathThreadTypeWidget(QWidget* parent)
    : FoldStatePanel(parent), ui(new Ui::PathThreadTypeWidget)
{
    ui->setupUi(this);
    __initUI();
    // Needs the widgets made by setupUi. The filter below is installed on the keys of this map, so
    // a new picture only has to be added here.
    m_pictureButtons = {{ui->label_in, ui->radioButton_in},
                        {ui->label_out, ui->radioButton_out},
                        {ui->label_leftHand, ui->radioButton_leftHand},
                        {ui->label_rightHand, ui->radioButton_rightHand}};
    for (const auto& pair : m_pictureButtons)
        pair.first->installEventFilter(this);
    __initConnection();
}

PathThreadTypeWidget::~PathThreadTypeWidget()
{
    delete ui;
}

void PathThreadTypeWidget::__initUI()
{
    ui->comboBox_order->addItem(tr("Auto"), 0);
    // Hidden from the user, yet still in use: loading sets its index from the operation's order
    // and storing writes the index back.
    ui->label_order->hide();
    ui->comboBox_order->hide();
}

void PathThreadTypeWidget::__initConnection()
{
}

void PathThreadTypeWidget::setCurrentPathType(const PathType& type)
{
    // Kept before the panel opens, because loading, storing and the summary all depend on the
    // kind.
    m_type = type;
    __updateUI(type);
    toggleFold();
}

// The hand is offered for both thread kinds, inside or outside for the 2D thread only. For another
// kind the early return leaves the form as it was.
void PathThreadTypeWidget::__updateUI(PathType type)
{
    if (type == PathType::Thread2D)
        ui->widgetInOut->show();
    else if (type == PathType::Thread3D)
        ui->widgetInOut->hide();
    else
        return;
    ui->widgetLeftRight->show();
}

void PathThreadTypeWidget::getCurrentPathThreadType(Paths* path)
{
    if (m_type != PathType::Thread2D && m_type != PathType::Thread3D)
        return;
    // The cast gives null both for a null operation and for one that is not a thread, so either
    // leaves the buttons alone.
    auto* thread = dynamic_cast<ThreadBasePath*>(path);
    if (!thread)
        return;
    // Within each exclusive pair the button set to true ends up checked.
    (thread->zuoXuan ? ui->radioButton_leftHand : ui->radioButton_rightHand)->setChecked(true);
    (thread->inSide ? ui->radioButton_in : ui->radioButton_out)->setChecked(true);
    ui->comboBox_order->setCurrentIndex(static_cast<int>(thread->getPathOrder()));
}

void PathThreadTypeWidget::setCurrentPathThreadType(Paths* path)
{
    // The same two guards as in loading: an operation of another kind is left without any change.
    if (m_type != PathType::Thread2D && m_type != PathType::Thread3D)
        return;
    auto* thread = dynamic_cast<ThreadBasePath*>(path);
    if (!thread)
        return;
    thread->zuoXuan = ui->radioButton_leftHand->isChecked();
    // Also for the 3D thread, where the pair is hidden and keeps its state.
    thread->inSide = ui->radioButton_in->isChecked();
    // The index is the stored order itself, so the place of an entry in the combo box carries
    // meaning.
    thread->setPathOrder(PathOrderCLear(ui->comboBox_order->currentIndex()));
}

void PathThreadTypeWidget::setThreadSize(double size)
{
    m_threadSize = size;
}

bool PathThreadTypeWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const auto found = m_pictureButtons.find(qobject_cast<QLabel*>(watched));
        if (found != m_pictureButtons.end()) {
            found->second->setChecked(true);
            // setChecked alone raises no clicked signal, so the click is sent by hand to whoever
            // listens to the button. Returning true afterwards ends the handling of the press.
            emit found->second->clicked(false);
            return true;
        }
    }
    return FoldStatePanel::eventFilter(watched, event);
}

void PathThreadTypeWidget::on_btnWgtTitle_clicked()
{
    toggleFold();
}

void PathThreadTypeWidget::__applyFoldState()
{
    // The summary is made only for the folded state, and the height is fitted last, when the
    // visible parts are settled.
    showFoldState(ui->btnWgtTitle, ui->lblParamDatas, ui->widgetBody, m_folded,
                  m_folded ? __msgTipThreadType(m_fallbackSummary) : QString());
    __updateHeight();
}

void PathThreadTypeWidget::__updateHeight()
{
    fitPanelHeight(this, ui->widgetBody, ui->vLayoutBody, ui->verticalLayout, m_folded);
}

QString PathThreadTypeWidget::__msgTipThreadType(QString fallback) const
{
    if (m_type != PathType::Thread2D && m_type != PathType::Thread3D)
        return fallback;
    // A 2D thread with diameter 3, left hand and internal gives "Thread Diameter 3.00 | Left-hand
    // | Internal". For the 3D thread the last part is left out, since its buttons are hidden.
    QString text =
        tr("Thread Diameter ") + QString::number(m_threadSize, 'f', 2) +
        (ui->radioButton_leftHand->isChecked() ? tr(" | Left-hand") : tr(" | Right-hand"));
    if (m_type == PathType::Thread2D)
        text += ui->radioButton_in->isChecked() ? tr(" | Internal") : tr(" | External");
    return text;
}
