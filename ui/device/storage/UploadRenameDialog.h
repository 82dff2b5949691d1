#pragma once
// Asks for a new name for a local file before it is uploaded to the
// machine. What makes a name acceptable is the caller's check: the dialog
// shows its message under the field after every keystroke, marks the field
// invalid, and refuses to close with OK while the check reports a problem.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

class UploadRenameDialog : public QDialog
{
public:
    using NameCheck = std::function<QString(const QString&)>;

    UploadRenameDialog(const QString& sourceName, const QString& currentName, NameCheck nameCheck,
                       QWidget* parent = nullptr);

    // The text exactly as typed, blanks included.
    QString fileName() const;

    void accept() override;

private:
    QString updateValidation();

    NameCheck m_nameCheck;
    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_errorLabel = nullptr;
};
