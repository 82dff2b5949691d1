#pragma once
// The machine's lines about an upload: the progress of its decompression
// ("decompart = N"), shown in a dialog against the compressed file's block
// count, and its success report ("upload success:<path>"), which ends the
// upload it names. A run's upload and a load-and-upload select the file on
// the machine only once it is there. The Device page owns one and does
// what follows the end.

#include "ui/device/UploadPurpose.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

class UploadReports
{
    // The page's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(ControlWidget)

public:
    // The dialog opens on `page`.
    explicit UploadReports(QWidget* page);
    UploadReports(const UploadReports&) = delete;
    UploadReports& operator=(const UploadReports&) = delete;

    // The compressed file's blocks, as the compression reported them.
    void setTotalBlocks(int blocks) { m_nTotalFileBlocks = blocks; }
    // Reads one line of the machine during an upload for `purpose`; true
    // when it reports the end of this upload (`expectedPath`, where one is
    // known), after which the page closes the dialog.
    bool read(const QString& line, UploadPurpose purpose, const QString& expectedPath);
    void closeDialog();
    QProgressDialog* dialog() const { return m_pDecompressDialog; }

private:
    void showDecompression(const QString& line, bool selects, bool success);
    QProgressDialog& decompressDialog();
    bool endsThisUpload(const QString& line, UploadPurpose purpose,
                        const QString& expectedPath) const;

    QWidget* m_page;
    QPointer<QProgressDialog> m_pDecompressDialog;
    int m_nTotalFileBlocks = 0;
};
