#pragma once
// A deletion of several machine files, one request after the other: its
// total, the names the machine refused to delete, the progress box shown
// while it runs and the words said when it ends. The browser sends the
// requests; the run only counts and shows.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QProgressDialog;
class QWidget;

class StorageDeletionRun : public QObject
{
    Q_OBJECT

public:
    explicit StorageDeletionRun(QObject* parent = nullptr);
    ~StorageDeletionRun() override;

    void start(int total) { m_total = total; }
    // A run started and not yet finished: the browser's selection is its
    // queue meanwhile.
    bool running() const { return m_total > 0; }
    void addFailure(const QString& name);
    // The box shown at the share done while `left` items wait.
    void showProgress(int left);
    // Tells the user which names failed, or that all went, over `parent`.
    void tellOutcome(QWidget* parent) const;
    // Back to no run; the box stays until closeProgress.
    void end();
    void closeProgress();

    QProgressDialog* progress() const;

private:
    QStringList m_failures;
    int m_total = 0;
    QPointer<QProgressDialog> m_progress;
};
