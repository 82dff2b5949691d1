#pragma once
// Shows one picture: a file from the machine's card, copied here through
// the machine connection's download and deleted again once shown, or a
// picture from a network address. Pictures larger than 60 % of the screen
// are scaled down into it; every failure ends as a text in the dialog.
//
// The copies live in a private folder of the dialog's own under names it
// makes, never at a path built from the machine's file name (that name
// comes from the network and could point anywhere); the dialog deletes
// only copies it made, and shows a copy it kept from a failed load again
// instead of downloading the same machine file twice.

#include "machine/transport/TransState.h"

#include <QDialog>
#include <QHash>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

class MachineController;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QScrollArea;

class ImagePreviewDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ImagePreviewDlg(QWidget* parent = nullptr);
    ~ImagePreviewDlg() override;

    void setMachineController(MachineController* controller) { m_controller = controller; }
    // True when the dialog shows its final content now; false when a
    // download runs and the dialog shows itself when it ends.
    bool previewRemoteFile(const QString& remotePath);
    // Shows a picture file; a copy this dialog made is deleted afterwards.
    void loadLocalImage(const QString& path);
    void loadImage(const QString& url);
    // The screen's available size; the primary screen's unless set.
    void setAvailableScreenSize(const QSize& size) { m_screenSize = size; }

    QString text() const;
    const QString& localPath() const { return m_localPath; }
    const QString& remotePath() const { return m_remotePath; }
    QString copyFolder() const { return m_copies.path(); }
    QLabel* imageLabel() const { return m_label; }

public slots:
    void onImageDownloaded(QNetworkReply* reply);
    void onTransferFinished(const TransState& transState, const QString& message,
                            const bool& isUpload);

private:
    QSize availableScreenSize() const;
    void showPixmap(const QPixmap& pixmap, double heightShare);
    QString newCopyPath(const QString& remotePath);

    QLabel* m_label = nullptr;
    QScrollArea* m_scroll = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    MachineController* m_controller = nullptr;
    QMetaObject::Connection m_transferConnection;
    QString m_remotePath;
    QString m_localPath;
    QTemporaryDir m_copies;
    // Machine path -> the copy of it kept after a failed load.
    QHash<QString, QString> m_keptCopies;
    int m_copyCount = 0;
    QSize m_screenSize;
};
