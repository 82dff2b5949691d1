/*
 * Keeps the count and the failed names of one deletion run and shows both to the user. The
 * expected order is start, then showProgress and addFailure as items are worked off, then
 * tellOutcome, and end last, because end clears the names tellOutcome lists. The progress box is
 * made on first need and lives until closeProgress or the destructor.
 */
#include "ui/device/storage/StorageDeletionRun.h"

#include "ui/device/storage/StorageListing.h"
#include "widgets/MyMessageBox.h"
#include "widgets/QuietProgress.h"

#include <QDebug>
#include <QProgressDialog>

StorageDeletionRun::StorageDeletionRun(QObject* parent) : QObject(parent)
{
}

StorageDeletionRun::~StorageDeletionRun()
{
    // The box has no parent that would delete it. The QPointer is null if it is already gone, and
    // deleting null does nothing.
    delete m_progress;
}

QProgressDialog* StorageDeletionRun::progress() const
{
    return m_progress;
}

// The name is kept as given; tellOutcome makes it readable.
void StorageDeletionRun::addFailure(const QString& name)
{
    m_failures.append(name);
}

// With a total of 3 and 1 item left the bar shows 200 / 3 = 66 %; with all 3 left it shows 0 %.
void StorageDeletionRun::showProgress(int left)
{
    if (!m_progress) {
        m_progress = new QProgressDialog(nullptr);
        m_progress->setObjectName(QStringLiteral("deleteProgress"));
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setCancelButton(nullptr);
        m_progress->setWindowTitle(tr("Deleting..."));
        // By default the box would reset and hide itself on reaching 100 %; here only
        // closeProgress ends it.
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumWidth(420);
        m_progress->setMinimumDuration(0);
        // Stays hidden until its value is set below, so it first appears with the current
        // percentage.
        m_progress->hide();
    }
    // A run that lost its total (items queued without a confirmed count)
    // shows 0 % rather than dividing by zero.
    const int percent = m_total > 0 ? (m_total - left) * 100 / m_total : 0;
    // The bar moves without letting the previous deletion's answer in
    // before the next one is asked for.
    setProgressQuietly(*m_progress, percent);
    m_progress->show();
    qDebug() << "# persent : " << percent;
}

void StorageDeletionRun::tellOutcome(QWidget* parent) const
{
    if (!m_failures.isEmpty()) {
        QString message = tr("The following directories or files failed to be deleted!\u200C");
        for (const QString& name : qAsConst(m_failures))
            message += QLatin1Char('\n') + storage_listing::displayName(name);
        qDebug() << "# message = " << message;
        MyMessageBox::information(parent, tr("Tips"), message, QMessageBox::Ok);
    } else {
        MyMessageBox::information(parent, tr("Tips"), tr("Deletion completed!"), QMessageBox::Ok);
    }
}

// A total of zero is what makes running() false.
void StorageDeletionRun::end()
{
    m_failures.clear();
    m_total = 0;
}

void StorageDeletionRun::closeProgress()
{
    if (m_progress) {
        m_progress->close();
        m_progress->deleteLater();
        // Cleared at once, as the box itself lives until the event loop deletes it; a showProgress
        // in between makes a new box instead of reusing the closing one.
        m_progress = nullptr;
    }
}
