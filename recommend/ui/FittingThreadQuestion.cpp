/*
 * Asks whether a fitting thread should replace the one in use, and reports the answer without
 * changing anything itself.
 */
#include "recommend/ui/FittingThreadQuestion.h"

#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QPushButton>

namespace fittingthread {

namespace {

// The custom road's context: one text for both roads.
QString text(const char* source)
{
    return QCoreApplication::translate("CutterPathDesignArea", source);
}

} // namespace

QString threadName(double nominal, double pitch)
{
    // Numbers print without trailing zeros, so 5 and 0.8 give "M5 x 0.8".
    return QStringLiteral("M%1 x %2").arg(nominal).arg(pitch);
}

bool taken(QWidget* parent, const QString& said, double nominal, double pitch, double pilot)
{
    const QString name = threadName(nominal, pitch);
    QString question = said + QStringLiteral("\n\n");
    // Two whole sentences rather than one with a piece added, so each can be translated. A pilot
    // of 4.2 reads "4.20".
    question += pilot > 0.0 ? text("Use %1 with a pilot hole of %2 mm instead?")
                                  .arg(name, QString::number(pilot, 'f', 2))
                            : text("Use %1 instead?").arg(name);
    MyMessageBox box(MyMessageBox::Warning, text("Warning"), question, QMessageBox::NoButton,
                     parent);
    QPushButton* take = box.addButton(text("Use %1").arg(name), MyMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(text("Keep"), MyMessageBox::RejectRole);
    // Keep is the default, so pressing Enter out of habit changes nothing.
    box.setDefaultButton(keep);
    ModalSeam::execBox(box, box.modalRecord());
    // Compared by button, so any way of leaving the box other than the take button counts as no.
    return box.clickedButton() == take;
}

} // namespace fittingthread
