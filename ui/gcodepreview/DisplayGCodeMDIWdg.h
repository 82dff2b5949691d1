#pragma once
// The panel beside the G-code preview on the Device page: the loaded job's
// text in pages of 1000 numbered lines with the running line highlighted,
// and the machine console (sent commands, messages and errors, coloured,
// the last 1000 kept) with a command field. It also keeps the job's first
// 100 lines for the header reading and its first motion line.
//
// Pages are read through a line index made while counting, so a status
// report deep inside a long job reads one page, not the file up to it.
// Text handed over as a string is written into a folder private to this
// run, never a fixed name in the shared temporary folder.

#include "machine/control/MdiTravelCheck.h"
#include "render/gcodepreview/ToolPathInfo.h"
#include "ui/gcodepreview/GCodeCommandInfo.h"
#include "ui/gcodepreview/GcodeLineIndex.h"
#include "ui/gcodepreview/MdiLogEntry.h"
#include "ui/gcodepreview/StockMaterialInfo.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <memory>

class MachineController;
class QFile;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTemporaryDir;

class DisplayGCodeMDIWdg : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxLogEntries = 1000;

    explicit DisplayGCodeMDIWdg(QWidget* parent = nullptr);
    ~DisplayGCodeMDIWdg() override;

    void setMachineController(MachineController* controller);
    void setSendCmdEnabled(bool enabled);

    bool setGCodeTextFromFile(const QString& path);
    bool setGCodeTextFromFile(QFile& file);
    void setGCodeText(const QString& text);
    void appendGCodeText(const QString& text);
    int countFileLines(const QString& path);
    QStringList readFileLines(const QString& path, int first, int last);
    void updateGCodeFilePath(const QString& path);
    int getStartLineNo() const { return startLineNo; }
    void setCurrentGCodeLine(int line);
    void clearText();

    void parseFirst100Lines(QMap<std::int32_t, QString>& toolNames,
                            QMap<std::int32_t, ToolPathInfo>& toolPaths,
                            StockMaterialInfo& stock) const;
    QVector<GCodeCommandInfo> parseFirst100LinesCommands() const;

    void setMDIText(const QString& text);
    void appendMDIText(const QString& text);
    bool setMDITextFromFile(QFile& file);

    // 1 shows the console, anything else the G-code page.
    void setDisplayMode(int mode);

    // What the panel holds, for its owner and tests.
    int getTotalLines() const { return totalLines; }
    int getPageCount() const { return pageCount; }
    int getCurrentPage() const { return currentPage; }
    int getCurrentLine() const { return currentLine; }
    QString getGCodeFilePath() const { return gcodeFilePath; }
    const QStringList& getFirstLines() const { return firstLines; }
    const QVector<MdiLogEntry>& logEntries() const { return mdiLogBuffer; }
    const GcodeLineIndex& lineIndex() const { return pageIndex; }
    // The folder that string text is written into (empty until used).
    QString privateTextFolder() const;

public slots:
    void appendMdiLog(const QString& msg, MdiLogType type);
    void on_btnTxtMain_MDI_Send_clicked();
    void on_pushButton_HomePage_clicked();
    void on_pushButton_PrePage_clicked();
    void on_pushButton_NextPage_clicked();
    void on_pushButton_EndPage_clicked();
    void on_pushButton_GCode_clicked();
    void on_pushButton_MDI_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void __InitUi();
    void __updateGCodePageDisplay();
    void __updatePageBtnDisplay();
    void __appendMdiLogToEdit(const MdiLogEntry& entry);
    void __scrollMdiToBottom();
    void __rebuildMdiEditFromBuffer();
    void __updateMDIPageDisplay();
    bool __isMdiPageActive() const;
    void __clearMdiEditOnly();
    void scheduleRebuild(int milliseconds);

    QString gcodeFilePath;
    int currentPage = 0;
    int pageCount = 0;
    int linesPerPage = 1000;
    int totalLines = 0;
    int currentLine = -1;
    int startLineNo = 0;
    QStringList firstLines;
    QVector<MdiLogEntry> mdiLogBuffer;
    QStringList mdiLines;
    QPointer<MachineController> machineController;
    // Typed moves keep to the machine's travel like the panel's own.
    MdiTravelCheck mdiTravel;
    GcodeLineIndex pageIndex;
    std::unique_ptr<QTemporaryDir> textFolder;

    QPushButton* pushButton_GCode = nullptr;
    QPushButton* pushButton_MDI = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QPlainTextEdit* plainTextEdit_GCode = nullptr;
    QPushButton* pushButton_HomePage = nullptr;
    QPushButton* pushButton_PrePage = nullptr;
    QLabel* label_NumberPage = nullptr;
    QPushButton* pushButton_NextPage = nullptr;
    QPushButton* pushButton_EndPage = nullptr;
    QPlainTextEdit* plainTextEdit_MDI = nullptr;
    QLineEdit* lineEdit_MDI_EnterCmd = nullptr;
    QPushButton* btnTxtMain_MDI_Send = nullptr;
};
