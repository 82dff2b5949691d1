#pragma once
// The control panel's G-code file: the open button with its file dialog
// (a project file goes to the project side), the text-content test that
// refuses binary files, the thumbnail block and its picture, the load into
// the preview and the text pages (deferred until the preview's OpenGL
// context exists, judged once the preview's load ends), the header's tools
// and stock, and which file is current. The panel owns one.

#include "ui/gcodepreview/StockMaterialInfo.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

class ControlWidgetDisplayPanel;
struct ControlPanelForm;
struct ControlPanelParts;

class PanelGCodeFile : public QObject
{
    Q_OBJECT

public:
    PanelGCodeFile(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form,
                   const ControlPanelParts& parts);

    void openByDialog();
    bool load(const QString& path);
    void setSelectedPath(const QString& path);
    const QString& selectedPath() const { return m_selectedPath; }
    bool hasFile() const;

    static bool isTextFileByContent(const QString& path, bool* opened);
    // A thumbnail block larger than this is ignored.
    static constexpr int kMaxThumbnailBase64Bytes = 8 * 1024 * 1024;
    // The file's thumbnail picture; null when the block is missing, too
    // large, declares a picture past the bounds or does not decode.
    static QImage thumbnailImage(const QByteArray& base64);

    // Counts the file's text lines and keeps the count; 0, and the kept
    // count left alone, when the file cannot be opened.
    qint64 countLines(const QString& path);
    qint64 totalFileLines() const { return m_totalFileLines; }

    const QMap<int, QString>& toolNames() const { return m_toolNames; }
    const StockMaterialInfo& stockMaterialInfo() const { return m_stock; }

private:
    // The text test's refusal told to the user; false when refused.
    static bool acceptText(const QString& path);
    bool loadOnGL(const QString& path);
    // The preview's load of `path` has ended: the last one asked for gets
    // its verdict.
    void onPreviewLoadFinished(const QString& path);
    // The file's checks and the panel's side of a load, once the preview
    // holds the program; false (the user told why) when it has no motion.
    bool judgeLoaded(const QString& path);
    void showThumbnail(const QByteArray& base64);
    void forgetFailedLoad();
    void lookUpMaterial();

    ControlWidgetDisplayPanel* m_panel;
    const ControlPanelForm& m_form;
    const ControlPanelParts& m_parts;
    QString m_selectedPath;
    QString m_pendingPath;
    // The load asked for last, until the preview reports its end, and the
    // verdict of a load that ended within its own call.
    QString m_awaitedLoad;
    std::optional<bool> m_verdict;
    QMap<int, QString> m_toolNames;
    StockMaterialInfo m_stock;
    qint64 m_totalFileLines = 0;
};
