#include "ui/device/MachineRenameDialog.h"

#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kMaxMachineNameLength = 23;

// The machine stores its name in a configuration line: a control
// character would end the line and the command early.
bool isStorableMachineName(const QString& name)
{
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

struct RenameForm
{
    QLineEdit* edit = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* ok = nullptr;
};

QPushButton* renameButton(QWidget* form, const char* name, const char* label)
{
    auto* button = new QPushButton(QCoreApplication::translate("RenameWidget", label), form);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(97, 32);
    button->setFixedHeight(32);
    button->setAutoDefault(false);
    return button;
}

// The form keeps the object names the style sheet styles it by.
RenameForm makeRenameForm(QDialog& dialog)
{
    auto* form = new QWidget(&dialog);
    form->setObjectName(QStringLiteral("RenameWidget"));
    auto* outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(form);
    dialog.resize(400, 114);
    dialog.setWindowTitle(QCoreApplication::translate("RenameWidget", "Rename"));
    auto* column = new QVBoxLayout(form);
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto* editRow = new QHBoxLayout;
    editRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    RenameForm made;
    made.edit = new QLineEdit(form);
    made.edit->setObjectName(QStringLiteral("lineEdit"));
    made.edit->setMinimumSize(200, 32);
    made.edit->setFixedHeight(32);
    editRow->addStretch();
    editRow->addWidget(made.edit);
    editRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    made.cancel = renameButton(form, "btnCancel", "Cancel");
    made.ok = renameButton(form, "btnMainOK", "OK");
    buttonRow->addStretch();
    buttonRow->addWidget(made.cancel);
    buttonRow->addWidget(made.ok);
    column->addLayout(editRow);
    column->addLayout(buttonRow);
    return made;
}

// The refusal of `name`, empty when the machine can take it.
QString nameRefusal(const QString& name)
{
    if (name.isEmpty())
        return QCoreApplication::translate("ControlWidget", "The name is not empty!");
    if (!isStorableMachineName(name))
        return QCoreApplication::translate(
            "ControlWidget", "The name contains characters the machine cannot store.");
    return QString();
}

} // namespace

void askMachineName(QWidget* parent, const QString& current,
                    const std::function<void(const QString&)>& rename)
{
    QDialog dialog(parent);
    const RenameForm form = makeRenameForm(dialog);
    form.edit->setText(current);
    form.edit->setMaxLength(kMaxMachineNameLength);
    QObject::connect(form.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QLineEdit* edit = form.edit;
    auto confirm = [&dialog, edit, &rename] {
        const QString name = edit->text();
        const QString refusal = nameRefusal(name);
        if (!refusal.isEmpty()) {
            MyMessageBox::warning(&dialog, QCoreApplication::translate("ControlWidget", "Warning"),
                                  refusal);
            return;
        }
        rename(name);
        MyMessageBox::information(
            &dialog, QCoreApplication::translate("ControlWidget", "information"),
            QCoreApplication::translate("ControlWidget",
                                        "Rename success. Restart device and Brenwick required."));
        dialog.accept();
    };
    QObject::connect(form.ok, &QPushButton::clicked, &dialog, confirm);
    QObject::connect(edit, &QLineEdit::returnPressed, &dialog, confirm);
    ModalSeam::execDialog(dialog);
}
