/*
 * Builds the About dialog in code and fills its version line from the settings file. The
 * constructor has Form create the widgets with placeholder texts, then reads the version and
 * remark, keeps both in members for the accessors and overwrites the placeholder. The dialog
 * parents the widgets, while the Form struct itself only holds pointers to them and is freed by
 * the destructor.
 */
#include "app/shell/AboutWidget.h"

#include "base/AppSettings.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The dialog's form: built once in code, owned and deleted by the dialog.
struct AboutWidget::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lblLogo = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblVersionInfo = nullptr;
    QLabel* lblUserID = nullptr;

    void setupUi(QDialog* dialog)
    {
        // A name the caller gave the dialog beforehand is kept.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("AboutWidget"));
        dialog->resize(300, 272);
        dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        dialog->setMaximumSize(300, 273);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        const QMargins margins = verticalLayout->contentsMargins();
        // Only the bottom margin is replaced; the other three sides keep what the layout reported
        // for itself.
        verticalLayout->setContentsMargins(margins.left(), margins.top(), margins.right(), 30);
        horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        lblLogo = new QLabel(dialog);
        lblLogo->setObjectName(QStringLiteral("lblLogo"));
        lblLogo->setFixedSize(64, 64);
        horizontalLayout->addWidget(lblLogo);
        // The row was created without a parent; adding it here hands it to the vertical layout.
        verticalLayout->addLayout(horizontalLayout);
        // Each call appends to verticalLayout, so the layout must exist by now and the call order
        // is the order on screen, top to bottom.
        lblCompany = centredLabel(dialog, "lblCompany", 40);
        lblVersionInfo = centredLabel(dialog, "lblVersionInfo", 32);
        lblUserID = centredLabel(dialog, "lblUserID", 32);
        retranslateUi(dialog);
    }

    // Makes one row of fixed height, parented to the dialog. Plain text format means that markup
    // in a value from the settings file is shown literally, not rendered.
    QLabel* centredLabel(QDialog* dialog, const char* name, int height)
    {
        auto* label = new QLabel(dialog);
        label->setObjectName(QString::fromLatin1(name));
        label->setFixedHeight(height);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        verticalLayout->addWidget(label);
        return label;
    }

    // Dereferences the labels, so it may run only after setupUi has created them. Calling it again
    // would put the placeholder back over the version line.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("AboutWidget", "About"));
        lblCompany->setText(QCoreApplication::translate("AboutWidget", "Brenwick"));
        lblVersionInfo->setText(
            QCoreApplication::translate("AboutWidget", "Brenwick Alpha Version 0.0.0.1"));
        lblUserID->clear();
    }
};

AboutWidget::AboutWidget(QWidget* parent) : QDialog(parent), ui(new Form)
{
    ui->setupUi(this);
    const auto settings = AppSettings::openServerSettings();
    version = settings->value(QStringLiteral("Version/version")).toString();
    remark = settings->value(QStringLiteral("Remark/remark")).toString();
    // Version "1.2" with remark "beta" gives "Version:  1.2 (beta)"; with both keys missing, the
    // brackets stay and are empty.
    ui->lblVersionInfo->setText(QStringLiteral("Version:  ") + version + QStringLiteral(" (") +
                                remark + QStringLiteral(")"));
    auto* shadow = new QGraphicsDropShadowEffect(ui->lblLogo);
    shadow->setBlurRadius(50);
    shadow->setColor(QColor(0, 0, 0, 46));
    shadow->setOffset(0, 8);
    // The label takes ownership of the effect, so nothing here deletes it.
    ui->lblLogo->setGraphicsEffect(shadow);
}

AboutWidget::~AboutWidget()
{
    delete ui;
}
