/*
 * Builds a window-modal form of fixed size around one line edit and passes the text through the
 * caller's check. The check runs in updateValidation alone: the constructor calls it for the
 * starting name, each text change calls it again, and accept calls it a last time to decide
 * whether the dialog may close. The message it returns feeds the error label and the field's
 * "invalid" property, and an empty message means the name is acceptable.
 */
#include "ui/device/storage/UploadRenameDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString uploadText(const char* text)
{
    return QCoreApplication::translate("ControlWidget", text);
}

constexpr int kOriginalNameWidth = 448;

} // namespace

UploadRenameDialog::UploadRenameDialog(const QString& sourceName, const QString& currentName,
                                       NameCheck nameCheck, QWidget* parent)
    : QDialog(parent), m_nameCheck(std::move(nameCheck))
{
    setObjectName(QStringLiteral("UploadRenameDialog"));
    setWindowTitle(uploadText("Rename File"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    setFixedWidth(520);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);

    auto* originalCaption = new QLabel(uploadText("Original file name"), this);
    originalCaption->setObjectName(QStringLiteral("lblSecUploadOriginalCaption"));
    layout->addWidget(originalCaption);
    auto* original = new QLabel(this);
    original->setObjectName(QStringLiteral("lblUploadOriginalName"));
    original->setTextFormat(Qt::PlainText);
    original->setFixedHeight(36);
    original->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The size policy above ignores the text's own width, so a long name is shortened in the
    // middle to 448 pixels, leaving its start and end readable. The tooltip and the accessible
    // description carry it whole.
    original->setText(
        original->fontMetrics().elidedText(sourceName, Qt::ElideMiddle, kOriginalNameWidth));
    original->setToolTip(sourceName);
    original->setAccessibleName(originalCaption->text());
    original->setAccessibleDescription(sourceName);
    layout->addWidget(original);
    layout->addSpacing(12);

    auto* nameCaption = new QLabel(uploadText("New file name"), this);
    nameCaption->setObjectName(QStringLiteral("lblUploadNameCaption"));
    layout->addWidget(nameCaption);
    m_nameEdit = new QLineEdit(currentName, this);
    m_nameEdit->setObjectName(QStringLiteral("lineEdit_UploadFileName"));
    m_nameEdit->setFixedHeight(40);
    m_nameEdit->setClearButtonEnabled(true);
    m_nameEdit->setAccessibleName(nameCaption->text());
    nameCaption->setBuddy(m_nameEdit);
    layout->addWidget(m_nameEdit);

    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("lblUploadRenameError"));
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(false);
    m_errorLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_errorLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The style sheet's font size counts only once the label is polished.
    m_errorLabel->ensurePolished();
    // One line of height is reserved even while there is no message, so the dialog height fixed
    // below still fits when one appears.
    m_errorLabel->setFixedHeight(m_errorLabel->fontMetrics().lineSpacing());
    layout->addWidget(m_errorLabel);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(uploadText("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnTxtUploadRenameCancel"));
    cancel->setFixedSize(96, 36);
    // An auto-default button takes over Enter while it has the focus; with this off, OK stays the
    // default button.
    cancel->setAutoDefault(false);
    cancel->setCursor(Qt::PointingHandCursor);
    auto* ok = new QPushButton(uploadText("OK"), this);
    ok->setObjectName(QStringLiteral("btnMainUploadRenameConfirm"));
    ok->setFixedSize(96, 36);
    ok->setDefault(true);
    ok->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    connect(m_nameEdit, &QLineEdit::textChanged, this, [this] { updateValidation(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &UploadRenameDialog::accept);
    // Shows a problem with the starting name before anything is typed.
    updateValidation();
    setFixedHeight(layout->sizeHint().height());
    m_nameEdit->setFocus();

    // Selects the part before the last dot, so typing replaces the name and keeps the extension:
    // in "clip.tar.gz" it selects "clip.tar". A name with no dot, or with its only dot in front as
    // in ".cfg", is selected whole.
    const int dot = currentName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 1)
        m_nameEdit->setSelection(0, dot);
    else
        m_nameEdit->selectAll();
}

QString UploadRenameDialog::fileName() const
{
    return m_nameEdit->text();
}

void UploadRenameDialog::accept()
{
    if (!updateValidation().isEmpty()) {
        m_nameEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

QString UploadRenameDialog::updateValidation()
{
    Q_ASSERT(m_nameCheck);
    const QString message = m_nameCheck ? m_nameCheck(m_nameEdit->text()) : QString();
    m_errorLabel->setText(message);
    m_nameEdit->setAccessibleDescription(message);
    const bool invalid = !message.isEmpty();
    // Restyling is skipped while the validity stays the same. Before the first call the property
    // does not exist and isValid() is false, so that call styles the field whatever the check
    // said.
    const QVariant current = m_nameEdit->property("invalid");
    if (current.isValid() && current.toBool() == invalid)
        return message;
    m_nameEdit->setProperty("invalid", invalid);
    // Style sheet rules that select on a property are not evaluated again when it changes;
    // unpolish and polish make the new value show.
    m_nameEdit->style()->unpolish(m_nameEdit);
    m_nameEdit->style()->polish(m_nameEdit);
    m_nameEdit->update();
    return message;
}
