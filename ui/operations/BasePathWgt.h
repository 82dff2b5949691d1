#pragma once
// The base of every operation dialog. A dialog shows its operation's name in the title strip,
// loads the operation into its panels, renames the operation from the title
// strip, and on "btnMainCalculate" checks what it is about to write, writes
// it and asks the page to apply the operation. Each dialog is a class of its
// own, so that the panels' fold memory keys on its class name.
//
// Each dialog has a form of its own (a designer file) and is built so:
//
//   MyPathWgt::MyPathWgt(QWidget* parent)
//       : BasePathWgt(PathType::X, parent), ui(new Ui::MyPathWgt)
//   {
//       ui->setupUi(this);
//       adoptForm({ui->widget_pathTitle, ui->btnMainCalculate, ui->pushButton_cancel,
//                  ui->widget_Depth, ui->widget_SafePosition, ui->widget_Tool,
//                  ui->widget_Strategy, [this] { ui->retranslateUi(this); }});
//   }
//
// and overrides reset() for its kind title and the hooks below for its own
// fields. The dialog owns its form object; the base keeps plain pointers.

#include "model/PathType.h"
#include "ui/operations/rules/StrategyChoices.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class Paths;
class PathDepthWidget;
class PathSafePositionWidget;
class PathStrategyWidget;
class PathTitleWidget;
class PathToolWidget;
class QCloseEvent;
class QEvent;
class QKeyEvent;
class QPushButton;
class QShowEvent;

class BasePathWgt : public QDialog
{
    Q_OBJECT

public:
    ~BasePathWgt() override;

    // Puts the dialog's fixed texts back: the kind title in the title strip
    // (none by default).
    virtual void reset() {}
    // Null drops the held operation. An operation of the class this dialog
    // edits is loaded. One of the dialog's kind but of a class it cannot edit
    // drops the held operation too (Calculate then would rewrite the wrong
    // one); any other operation is ignored.
    virtual void setPathInfo(Paths* path);
    virtual PathType getPathType() const { return type; }
    // Only the dialogs with holding tabs have any.
    virtual void deleteGroupSupport() {}
    Paths* getPathInfo() const { return path; }
    Paths* pathInfo() const { return path; }
    PathTitleWidget* titlePanel() const { return form.title; }
    PathToolWidget* toolPanel() const { return form.tool; }
    PathDepthWidget* depthPanel() const { return form.depth; }
    PathSafePositionWidget* safePositionPanel() const { return form.safePosition; }
    // Null on a dialog without one.
    PathStrategyWidget* strategyPanel() const { return form.strategy; }

    // The operation shown, back to the page (the title strip's back button
    // leaves for the list instead, with no operation).
    void backToList() { emit sigBackToPathList(path); }
    int apply() { return emit sigApplyPath(path); }
    // Leaves as the Close button does.
    void Quit();

    // Escape handled by QDialog itself (when no Close shortcut took the key)
    // leaves as the Close button does, so the page never keeps an empty area.
    void reject() override;

    // The panels' entry findings and the machine's findings of the values
    // about to be written; empty when the operation may be calculated.
    QStringList applyFindings() const;

signals:
    void sigBackToPathList(Paths* path);
    // The connected receiver's answer comes back to the dialog: 0 applied;
    // unconnected it is 0.
    int sigApplyPath(Paths* path);
    // The operation's uuid and its new full name.
    void sigChangePathName(std::string id, QString name);

protected:
    // The widgets of a dialog's form the shared steps work on; the panels a
    // form lacks stay null. `retranslate` sets the form's texts again after
    // a language change (empty: the dialog keeps its texts).
    struct Form
    {
        // Null on a form without a title strip: the kind then names the
        // operation itself, in storeKindFields.
        PathTitleWidget* title = nullptr;
        QPushButton* calculate = nullptr;
        QPushButton* close = nullptr;
        PathDepthWidget* depth = nullptr;
        PathSafePositionWidget* safePosition = nullptr;
        PathToolWidget* tool = nullptr;
        PathStrategyWidget* strategy = nullptr;
        std::function<void()> retranslate;
        StrategyType strategyVariant = OwnStrategy;
    };
    // The dialog then sets up its form and calls adoptForm.
    BasePathWgt(PathType type, QWidget* parent);
    // The construction steps after the form is set up: frameless and hidden,
    // the panels typed for the kind, reset(), the kind's defaults loaded into
    // a fresh operation of the dialog's own (shown until the page hands in
    // the real one), and the title strip's signals connected. Call once, at
    // the end of the constructor, so the dialog's overrides take part.
    void adoptForm(const Form& parts);
    // The title strip's text before any operation is loaded.
    void showKindTitle(const QString& title);

    // Whether `operation` is of the class this dialog edits.
    virtual bool canEdit(const Paths& operation) const;
    // Kind hooks of the load, apply and leave steps: the start of loading
    // (before any panel; the scene steps, so not for the kind's defaults), a
    // refusal before anything is committed, the kind's own fields (stored
    // after depth and safe position), the page's answer (before the
    // operation goes back to the list), and the start of every way out.
    virtual void loading(Paths& /*operation*/) {}
    virtual bool acceptsToolValues() { return true; }
    // What the kind stores before the tool numbers are settled, kept even
    // when the commit is refused.
    virtual void storeBeforeToolCommit(Paths& /*operation*/) {}
    virtual void storeKindFields(Paths& /*operation*/) {}
    // The kind's own fields written into the copy the machine check reads,
    // for a form that holds values outside the shared panels.
    virtual void storeForCheck(Paths& /*probe*/) const {}
    virtual void applied(int /*result*/) {}
    virtual void leaving() {}
    // Whether the way out tells the page before the dialog closes: by the
    // Close button (its shortcut and Escape with it) or by the title strip's
    // back button. By default the dialog closes first.
    enum class Exit { CloseButton, BackButton };
    virtual bool announcesBeforeClosing(Exit /*exit*/) const { return false; }

    // The operation the scene steps work on: the held one, but never the
    // kind's defaults, whose mesh ids are those of the operation last saved
    // as defaults (null then).
    Paths* sceneOperation() const;

    // Neither hook calls QDialog's handler.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // For a kind whose Close keeps what was typed: the cutter, the panels'
    // and the kind's fields written into the operation shown in the scene
    // (no question asked of the tool numbers), when the
    // checks before Calculate find nothing, and the operation then marked
    // for a new calculation if it changed. True when it changed.
    bool keepTypedValues();
    // Set by the show hook, cleared by the close hook.
    bool isShownFlagSet() const { return shown; }
    void setShownFlag(bool on) { shown = on; }

private:
    void __calculate();
    bool checkBeforeApply();
    // The operation as its panels would write it, on a copy (null when
    // there is none).
    std::unique_ptr<Paths> typedOperation() const;
    // A retract above the clearance is calculated only when the user says
    // so; true when there is no such question or the answer is Calculate.
    bool confirmHeights();
    void sltPathNameChanged(const QString& title);
    void sltReturnPathList(Exit exit);
    void __load();
    // Depth, then safe position, into the operation.
    void storePanels(Paths& operation) const;

    PathType type;
    Paths* path = nullptr;
    Form form;
    bool shown = false;
    // The operation of the kind's defaults from construction: never handed
    // to a project, freed with the dialog.
    std::unique_ptr<Paths> defaults;
};
