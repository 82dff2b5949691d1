/*
 * Shows an operation's name in a read-only line edit and opens that line for renaming on request.
 * The rename button switches the line to editing and remembers the full title; the end of editing
 * locks it again and either restores that title or emits the new name. m_isEditing separates a
 * real rename from the other times the line reports that editing finished. Applying the name is
 * left to the listener of sigPathNameChanged, and setTitle is the way to show the result.
 */
#include "ui/operations/panels/PathTitleWidget.h"

#include "ui_PathTitleWidget.h"

#include <QDebug>

namespace {

// The name without its tool-number prefix ("[T1]Pocket" -> "Pocket").
QString namePart(const QString& text)
{
    // The first closing bracket decides. In "[T1]Pocket" it is at index 3, so the name starts at
    // 4; without a bracket the whole text is the name.
    const int bracket = text.indexOf(QLatin1Char(']'));
    return bracket < 0 ? text : text.mid(bracket + 1);
}

} // namespace

PathTitleWidget::PathTitleWidget(QWidget* parent) : QWidget(parent), ui(new Ui::PathTitleWidget)
{
    ui->setupUi(this);
    // A subclass of plain QWidget does not paint a style sheet background unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground);
    ui->lineEdit_path_name->setReadOnly(true);
    connect(ui->btnImgReturn, &QPushButton::clicked, this, &PathTitleWidget::sigBackToPathList);
    connect(ui->btnImgRenamePath, &QPushButton::clicked, this,
            &PathTitleWidget::sltbtnImgRenamePathClicked);
    // The line edit raises this on Enter and on losing focus, so clicking elsewhere also ends a
    // rename.
    connect(ui->lineEdit_path_name, &QLineEdit::editingFinished, this,
            &PathTitleWidget::sltlineEdit_path_name_editingFinished);
}

PathTitleWidget::~PathTitleWidget()
{
    delete ui;
}

void PathTitleWidget::setTitle(const QString& title)
{
    ui->lineEdit_path_name->setText(title);
    // Long titles would otherwise be scrolled to their end, with the beginning out of sight.
    ui->lineEdit_path_name->setCursorPosition(0);
    m_title = title;
}

QString PathTitleWidget::getTitle() const
{
    // Returns what the line holds at this moment; during a rename that is the text being typed,
    // without the tool-number prefix.
    return ui->lineEdit_path_name->text();
}

void PathTitleWidget::sltbtnImgRenamePathClicked()
{
    QLineEdit* line = ui->lineEdit_path_name;
    m_isEditing = true;
    line->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The full title, prefix included, is saved before the line is cut down to the name, so an
    // empty rename can bring back all of it.
    m_title = line->text();
    line->setText(namePart(m_title));
    line->setReadOnly(false);
    line->setFrame(true);
    line->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: white; border: 1px solid gray; }"));
    line->setFocus();
    line->selectAll();
}

void PathTitleWidget::sltlineEdit_path_name_editingFinished()
{
    if (!m_isEditing)
        return;
    QLineEdit* line = ui->lineEdit_path_name;
    // Cleared before anything else happens: a handler of the signal below may take the focus away,
    // and the second editingFinished must then return at the top.
    m_isEditing = false;
    line->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const QString text = line->text();
    qDebug() << "sltlineEdit_path_name_editingFinished"
             << "start" << text;
    line->setReadOnly(true);
    line->setFrame(false);
    line->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: transparent; border: none; }"));
    line->setCursorPosition(0);
    // An empty name is never announced. Only truly empty text counts, so a name of spaces is
    // passed on.
    if (text.isEmpty()) {
        line->setText(m_title);
        return;
    }
    // The text has no prefix, and the line goes on showing it that way until setTitle is called
    // with the full title.
    emit sigPathNameChanged(text);
    qDebug() << "sltlineEdit_path_name_editingFinished" << text;
}
