/*
 * Side panel of the toolpath preview: it switches what the preview displays and tells which path
 * and tool are being shown. The check boxes hold the display state; a change of one runs its slot,
 * which passes the new state on as a signal, whether the user or setWindows made the change. The
 * boxes can be folded away, and a summary line of the checked ones then takes their place. Path
 * and tool texts are looked up by index in the lists stored by setPreviewWidgetList, so that call
 * has to come before the index updates.
 */
#include "ui/operations/PreviewWidget.h"

#include "widgets/LockerButton.h"

#include <QCheckBox>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These values index m_boxes and also fix the order of the wanted array in setWindows and the
// names in summaryText. A new or moved entry has to be changed in all of them, along with the
// count of six.
enum Switch { ToolPath, Material, ToolBox, Model, Texture, Speed };

QLabel* infoLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent)
{
    buildForm();
    // Matches slots to children by object name, so it must follow buildForm. The check states set
    // while building therefore reach no slot and send no signal.
    QMetaObject::connectSlotsByName(this);
}

PreviewWidget::~PreviewWidget() = default;

void PreviewWidget::buildForm()
{
    setObjectName(QStringLiteral("PreviewWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedWidth(360);
    resize(360, 506);
    // The selector names one widget, so the white background is not inherited by the controls
    // inside it.
    setStyleSheet(QStringLiteral("QWidget#widget_2{\n\tbackground-color: #ffffff;\n}"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("widget_2"));
    panel->setFixedWidth(360);
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* title = infoLabel(tr("Preview Path"), "label_title_previewpath", panel);
    title->setFixedHeight(40);
    QFont font = title->font();
    font.setPointSize(13);
    title->setFont(font);
    title->setContentsMargins(16, 0, 0, 0);
    layout->addWidget(title);

    // The path information group: built, never shown.
    auto* info = new QWidget(panel);
    info->setObjectName(QStringLiteral("widget_3"));
    auto* infoLayout = new QVBoxLayout(info);
    auto* infoFold = new LockerButton(info);
    infoFold->setObjectName(QStringLiteral("pushButton_fold_toolpath_info"));
    infoFold->setText(tr("Paths Info\xEF\xBC\x9A"));
    infoFold->setFlat(true);
    infoFold->setFocusPolicy(Qt::NoFocus);
    infoFold->setStyleSheet(QStringLiteral("text-align : left;"));
    infoFold->setIcon(QIcon(QStringLiteral(":/images/btn_close.png")));
    infoLayout->addWidget(infoFold);
    infoLayout->addWidget(infoLabel(tr("Path Name:"), "label_tool_path", info));
    // The index updates write to this label and to m_toolInfo without a null check, so both must
    // exist although their group stays hidden.
    m_pathInfo = infoLabel(QString(), "label_path_info_tip", info);
    infoLayout->addWidget(m_pathInfo);
    infoLayout->addWidget(infoLabel(tr("Cutter Name:"), "label_tool_name", info));
    m_toolInfo = infoLabel(QString(), "label_tool_info_tip", info);
    m_toolInfo->setWordWrap(true);
    infoLayout->addWidget(m_toolInfo);
    info->hide();
    layout->addWidget(info);

    auto* display = new QWidget(panel);
    display->setObjectName(QStringLiteral("widget_4"));
    auto* displayLayout = new QVBoxLayout(display);
    // The button's flat flag doubles as the fold state: flat means the check boxes are showing. It
    // starts flat, matching the hidden summary below.
    m_fold = new LockerButton(display);
    m_fold->setObjectName(QStringLiteral("pushButton_fold_show_setting"));
    m_fold->setText(tr("Display Setting"));
    m_fold->setMinimumHeight(32);
    m_fold->setFlat(true);
    m_fold->setFocusPolicy(Qt::NoFocus);
    m_fold->setStyleSheet(QStringLiteral("text-align : left;"));
    m_fold->setIcon(QIcon(QStringLiteral(":/images/btn_close.png")));
    displayLayout->addWidget(m_fold);
    // The text is a filler: refreshSummary replaces it before it shows the label.
    m_summary = infoLabel(QStringLiteral("TextLabel"), "label_tip_show_setting", display);
    m_summary->setWordWrap(true);
    m_summary->hide();
    displayLayout->addWidget(m_summary);

    m_switches = new QWidget(display);
    m_switches->setObjectName(QStringLiteral("widget_5"));
    auto* switches = new QVBoxLayout(m_switches);
    // Rows stand in display order, not in enum order. Texture comes first on screen but is stored
    // at index 4 of m_boxes. QT_TR_NOOP only marks the text for translation; tr() in the loop
    // looks it up.
    const struct
    {
        Switch which;
        const char* name;
        const char* text;
        bool checked;
    } boxes[] = {
        {Texture, "checkBox_Texture", QT_TR_NOOP("Display Texture"), true},
        {Material, "checkBox__show_material", QT_TR_NOOP("Display Material"), true},
        {ToolBox, "checkBox__show_tool", QT_TR_NOOP("Display Tool"), false},
        {Speed, "checkBoxSpeed", QT_TR_NOOP("Quick Render"), false},
        {Model, "checkBox_display_model", QT_TR_NOOP("Display Model"), false},
        {ToolPath, "checkBox_show_toolpath_line", QT_TR_NOOP("Display Tool Path"), true},
    };
    for (const auto& entry : boxes) {
        auto* box = new QCheckBox(tr(entry.text), m_switches);
        box->setObjectName(QLatin1String(entry.name));
        box->setChecked(entry.checked);
        switches->addWidget(box);
        m_boxes[entry.which] = box;
    }
    // Hidden but still a full member of m_boxes: setWindows can check it, and the summary then
    // lists it.
    m_boxes[Speed]->hide();
    displayLayout->addWidget(m_switches);
    layout->addWidget(display);
    layout->addStretch();

    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(10, 0, 10, 10);
    auto* exit = new QPushButton(tr("Exit Preview"), panel);
    exit->setObjectName(QStringLiteral("btnTxtExitPreview"));
    exit->setMinimumHeight(32);
    // Escape presses this button, so the key and a click both leave through
    // on_btnTxtExitPreview_clicked.
    exit->setShortcut(QKeySequence(QStringLiteral("Esc")));
    bottom->addWidget(exit);
    layout->addLayout(bottom);
}

// Applies a whole set of display options. setChecked only reports real changes, so options that
// already match send no signal from their slots.
void PreviewWidget::setWindows(PreviewParm parm)
{
    const bool wanted[6] = {parm.showToolPath, parm.showMaterial, parm.showTool,
                            parm.showModel,    parm.showTexture,  parm.showSpeed};
    for (int i = 0; i < 6; ++i)
        m_boxes[i]->setChecked(wanted[i]);
    // Sent even when the box did not change, so receivers always learn the model state. When it
    // did change, the slot has already sent it and they get it twice.
    emit onDisplayModelStateChanged(m_boxes[Model]->checkState());
    // The summary is on screen only while folded, and the user cannot reach the boxes then.
    // Refreshing it here and on folding is therefore enough.
    if (m_fold->isFlat())
        m_summary->hide();
    else
        refreshSummary();
}

// Stores the paths and lines up their tools in one flat list. Two paths with two and one tools
// give tool indexes 0 to 2; null tools take no index, and a tool used by two paths appears twice.
// An empty list is ignored and the earlier content stays.
void PreviewWidget::setPreviewWidgetList(QList<Paths> paths)
{
    if (paths.isEmpty())
        return;
    m_paths = std::move(paths);
    m_tools.clear();
    for (const Paths& path : m_paths)
        for (const Tool* tool : path.getTools())
            if (tool)
                m_tools.append(*tool);
}

// Names follow the enum, not the rows on screen. The start state reads "Show Setting:Display Tool
// Path | Display Material | Display Texture" when untranslated.
QString PreviewWidget::summaryText() const
{
    static const char* const names[6] = {
        QT_TR_NOOP("Display Tool Path"), QT_TR_NOOP("Display Material"),
        QT_TR_NOOP("Display Tool"),      QT_TR_NOOP("Display Model"),
        QT_TR_NOOP("Display Texture"),   QT_TR_NOOP("Quick Render")};
    QStringList checked;
    for (int i = 0; i < 6; ++i)
        if (m_boxes[i]->isChecked())
            checked << tr(names[i]);
    return tr("Show Setting:") + (checked.isEmpty() ? tr("None") : checked.join(" | "));
}

void PreviewWidget::refreshSummary()
{
    m_summary->setText(summaryText());
    m_summary->show();
}

void PreviewWidget::updateCurrentPathInfo(int nindex)
{
    // The path shown is the one after the given index: -1 shows the first. With three paths, index
    // 2 leads to 3, which is out of range, and the text stays as it was.
    const int next = nindex + 1;
    if (next >= 0 && next < m_paths.size())
        m_pathInfo->setText(QStringLiteral(" - ") + m_paths[next].getPathName());
    update();
}

void PreviewWidget::updateCurrentToolIndexInfo(int nindex)
{
    if (nindex < 0 || m_tools.isEmpty())
        return;
    // An index past the end shows the last tool: with three tools, 5 becomes 2.
    const Tool& tool = m_tools[qMin(nindex, m_tools.size() - 1)];
    m_toolInfo->setText(
        QStringLiteral(" - [T%1]%2").arg(tool.getToolNumber()).arg(tool.getToolName()));
    update();
}

void PreviewWidget::on_checkBox_show_toolpath_line_stateChanged(int state)
{
    emit showToolPathChanged(state == Qt::Checked);
}

void PreviewWidget::on_checkBox__show_material_stateChanged(int state)
{
    emit showMaterialChanged(state == Qt::Checked);
}

void PreviewWidget::on_checkBox__show_tool_stateChanged(int state)
{
    emit showToolChanged(state == Qt::Checked);
}

void PreviewWidget::on_checkBox_Texture_stateChanged(int state)
{
    emit showTextureChanged(state == Qt::Checked);
}

void PreviewWidget::on_checkBoxSpeed_stateChanged(int state)
{
    emit showSpeedChanged(state == Qt::Checked);
}

void PreviewWidget::on_checkBox_display_model_stateChanged(int state)
{
    // Passes the raw check state instead of a bool, the same form that setWindows sends.
    emit onDisplayModelStateChanged(state);
}

// Folds or unfolds the check boxes according to the flat flag. setIsFold gets the same value as
// setFlat, so false goes with hidden boxes; the two must be changed together.
void PreviewWidget::on_pushButton_fold_show_setting_clicked()
{
    if (m_fold->isFlat()) {
        m_switches->hide();
        m_fold->setFlat(false);
        m_fold->setIsFold(false);
        refreshSummary();
    } else {
        m_switches->show();
        m_fold->setFlat(true);
        m_fold->setIsFold(true);
        m_summary->hide();
    }
}

void PreviewWidget::on_btnTxtExitPreview_clicked()
{
    // Sent before closing, so directly connected receivers run while the panel is still open.
    emit sigExitPreview();
    close();
}
