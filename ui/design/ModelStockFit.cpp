/*
 * Turns the gap between two bounding boxes into a sentence, and treats an empty sentence as
 * "fits". confirmFits measures first and returns at once on an empty sentence. Otherwise it builds
 * a proposal and hands both to askGoOn, which shows the question. Accepting the proposal changes
 * the project's stock and measures again, so the same sentence also decides whether a second
 * question follows. The project's settings are read from ProjectManager at each call, so a
 * measurement reflects the stock of that moment.
 */
#include "ui/design/ModelStockFit.h"

#include "model/Contour3DPath.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "ui/design/AcceptedStockFit.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/StockChangeUndo.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"
#include "workspace/ModelRadialReach.h"

#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace ModelStockFit {

namespace {

// In millimetres, and compared with a strict "greater than": a model 0.008 mm below the stock
// raises no question, one 0.02 mm below is reported as "0.020 mm".
constexpr float kAllowed = 0.01f;

QString millimetres(float value)
{
    return QString::number(static_cast<double>(value), 'f', 3);
}

QString doesNotFit(Input input)
{
    return input == Input::Drawing
               ? CutterPathDesignArea::tr("The drawing does not fit its stock: it reaches %1.")
               : CutterPathDesignArea::tr("The model does not fit its stock: it reaches %1.");
}

} // namespace

Input inputOf(Interaction& facade, const std::vector<std::string>& ids)
{
    // One 3D model settles the answer, so the loop returns at once for it, while a drawing can
    // only be concluded after the last id. Ids without a mesh are skipped, and an empty list
    // counts as Model.
    bool drawing = false;
    for (const std::string& id : ids) {
        const Mesh* mesh = facade.GetMeshByUUID(id);
        if (!mesh)
            continue;
        if (mesh->kind == MeshType::Model || mesh->kind == MeshType::StepModel)
            return Input::Model;
        drawing = drawing || mesh->kind == MeshType::Vector2D || mesh->kind == MeshType::Image;
    }
    return drawing ? Input::Drawing : Input::Model;
}

QString outsideText(const glm::AABB& models, const glm::AABB& stock, Input input)
{
    // An empty box has no extents to subtract. The result is then the same as for a model that
    // fits, so nothing is asked.
    if (models.isEmpty() || stock.isEmpty())
        return QString();
    // Each difference is positive outside the stock and negative inside. With stock Z from -20 to
    // 0 and models from -26 to -5, below is 6 and above is -5, so only the bottom face is named.
    const float below = stock.min.z - models.min.z;
    const float above = models.max.z - stock.max.z;
    // The four sides share one number, the largest overhang, so the sentence does not tell which
    // side it is on.
    const float sides = std::max({stock.min.x - models.min.x, models.max.x - stock.max.x,
                                  stock.min.y - models.min.y, models.max.y - stock.max.y});
    QStringList parts;
    if (below > kAllowed)
        parts << CutterPathDesignArea::tr("%1 mm below the stock's bottom face")
                     .arg(millimetres(below));
    if (above > kAllowed)
        parts << CutterPathDesignArea::tr("%1 mm above its top face").arg(millimetres(above));
    if (sides > kAllowed)
        parts << CutterPathDesignArea::tr("%1 mm beyond its sides").arg(millimetres(sides));
    if (parts.isEmpty())
        return QString();
    return doesNotFit(input).arg(parts.join(QStringLiteral(", ")));
}

QString outsideBarText(double reach, double radius, const glm::AABB& models, const glm::AABB& stock)
{
    // Written as a negated comparison so that a NaN reach is turned away together with a negative
    // one.
    if (!(reach >= 0.0) || models.isEmpty() || stock.isEmpty())
        return QString();
    // A reach of 20 on a bar of radius 17.5 gives 2.5 mm beyond the surface. Y and Z of the boxes
    // are not compared here, since the reach already covers every direction across the bar.
    const auto surface = static_cast<float>(reach - radius);
    const float ends = std::max(stock.min.x - models.min.x, models.max.x - stock.max.x);
    QStringList parts;
    if (surface > kAllowed)
        parts
            << CutterPathDesignArea::tr("%1 mm beyond the bar's surface").arg(millimetres(surface));
    if (ends > kAllowed)
        parts << CutterPathDesignArea::tr("%1 mm beyond its ends").arg(millimetres(ends));
    if (parts.isEmpty())
        return QString();
    return CutterPathDesignArea::tr("The model does not fit its stock: it reaches %1.")
        .arg(parts.join(QStringLiteral(", ")));
}

// The bar of a four-axis job (round: by the models' reach from its axis;
// square: by its box), else the block.
QString outsideProjectStock(Interaction& facade, const std::vector<std::string>& ids)
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const glm::AABB models = facade.getModelsAABBInCoord(ids);
    const glm::AABB stock = facade.getStockAABBInCoord();
    if (!project.b4DType)
        return outsideText(models, stock, inputOf(facade, ids));
    // The box would overstate a round part: a cylinder of diameter 35 fills a bar of 35 exactly,
    // yet the corners of its box lie about 24.7 from the axis.
    if (project.stStockInfo.StockShape == RoundBar)
        return outsideBarText(modelsRadialReach(facade.getScene(), ids),
                              project.stStockInfo.diameter / 2.0, models, stock);
    if (models.isEmpty() || stock.isEmpty())
        return QString();
    const float across = std::max({stock.min.y - models.min.y, models.max.y - stock.max.y,
                                   stock.min.z - models.min.z, models.max.z - stock.max.z});
    // half is passed both as the radius and inside the reach, so it cancels out and outsideBarText
    // reports just the overhang: for a 35 mm square bar and a part 2 mm out, 19.5 - 17.5 = 2. A
    // part within the section is clamped to 0, which leaves only the ends to check.
    const double half = std::max(stock.max.y - stock.min.y, stock.max.z - stock.min.z) / 2.0;
    return outsideBarText(half + std::max(0.0f, across), half, models, stock);
}

bool askGoOn(QWidget* parent, const QString& outside, NextStep next, const Proposal& proposal,
             Input input)
{
    const bool drawing = input == Input::Drawing;
    const bool bar = ProjectManager::getInstance().getProjectInfo().b4DType;
    const QString fit =
        proposal.take && proposal.keepsStock
            ? CutterPathDesignArea::tr("Apply moves it onto the stock, which holds it (or fit it "
                                       "in the set-up panel yourself).")
        : proposal.take
            ? CutterPathDesignArea::tr(
                  "Apply takes %1, which holds it (or fit it in the set-up panel yourself).")
                  .arg(proposal.what)
        : bar ? CutterPathDesignArea::tr("Choose a bar that holds it in the set-up panel first.")
              : CutterPathDesignArea::tr(
                    "Fit it in the set-up panel first: choose Top center, Center, Bottom center "
                    "or Automatic scaling and press Apply.");
    const QString goOn =
        next == NextStep::Toolpath
            ? (drawing
                   ? CutterPathDesignArea::tr("Generate the toolpath with the drawing as it lies?")
                   : CutterPathDesignArea::tr("Generate the toolpath with the model as it lies?"))
        : next == NextStep::Operations
            ? (drawing
                   ? CutterPathDesignArea::tr(
                         "Go on to the operations with the drawing as it lies?")
                   : CutterPathDesignArea::tr("Go on to the operations with the model as it lies?"))
        : drawing ? CutterPathDesignArea::tr(
                        "Recommend the cutters and go on with the drawing as it lies?")
                  : CutterPathDesignArea::tr(
                        "Recommend the cutters and go on with the model as it lies?");
    const QString text = outside + QStringLiteral("\n\n") + fit + QLatin1Char(' ') + goOn;
    QMessageBox::StandardButtons buttons(QMessageBox::Yes | QMessageBox::No);
    // Apply appears only with something to take, in step with the wording of fit above.
    if (proposal.take)
        buttons |= QMessageBox::Apply;
    MyMessageBox box(MyMessageBox::Question, CutterPathDesignArea::tr("Stock"), text, buttons,
                     parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Enter then answers No, so going on with a part that sticks out needs a deliberate choice.
    if (QPushButton* no = box.button(QMessageBox::No))
        box.setDefaultButton(no);
    const int answer = ModalSeam::execBox(box, box.modalRecord());
    if (answer == QMessageBox::Apply && proposal.take) {
        // The stock is already changed when this returns, and a No to the second question does not
        // put it back here. That second call gets an empty proposal, so it has no Apply button and
        // the recursion ends after one level.
        const QString still = proposal.take();
        if (still.isEmpty())
            return true;
        // Still out (a part the stock's placement cannot take in): the user
        // decides on what it reaches now.
        return askGoOn(parent, still, next, {}, input);
    }
    return answer == QMessageBox::Yes;
}

Proposal proposalFor(Interaction& facade, const std::vector<std::string>& ids,
                     const std::function<void(const StockProposal::Stock&)>& setStock)
{
    if (!setStock)
        return {};
    const std::optional<StockProposal::Stock> stock = StockProposal::holdingModels(facade, ids);
    if (!stock)
        return {};
    // The function keeps its own copies of ids, stock and setStock but only a reference to facade,
    // so the proposal must not outlive the facade. The last member is worked out now, against the
    // stock the project has before anything is taken.
    return {StockProposal::describe(*stock),
            [&facade, ids, stock = *stock, setStock] {
                // The resize and the part's move onto the stock: one undo
                // step.
                StockChangeUndo::recorded(
                    facade, setStock, [&] { StockProposal::take(facade, ids, stock, setStock); });
                return outsideProjectStock(facade, ids);
            },
            StockProposal::sameSizes(*stock, StockProposal::projectStock())};
}

std::vector<std::string> jobModels(const QList<Paths*>& paths)
{
    std::vector<std::string> models;
    for (const Paths* path : paths) {
        if (!path)
            continue;
        // Ids are appended without a check for repeats, so a mesh used by two operations appears
        // twice; confirmFits drops the repeats.
        const std::vector<std::string> ids = path->getSelectedMeshesUuid();
        models.insert(models.end(), ids.begin(), ids.end());
        if (const auto* contour = dynamic_cast<const Contour3DPath*>(path)) {
            const std::vector<std::string> cut = contour->getModelMeshList();
            models.insert(models.end(), cut.begin(), cut.end());
        }
    }
    return models;
}

bool confirmFits(QWidget* parent, Interaction& facade, const std::vector<std::string>& ids,
                 const std::function<void(const StockProposal::Stock&)>& setStock,
                 const std::vector<std::string>& job, const AcceptedStockFit& accepted)
{
    // Only the operation's own models decide whether to ask. The job's other models come in below,
    // for the stock to be proposed.
    const QString outside = outsideProjectStock(facade, ids);
    if (outside.isEmpty() || accepted.covers(outside, ids))
        return true;
    // Own ids come first, then each job id not yet present: ids {a} with job {a, b, b} gives {a,
    // b}. The measurement after Apply covers this whole list, while the wording still follows the
    // operation's own ids.
    std::vector<std::string> whole = ids;
    for (const std::string& id : job)
        if (std::find(whole.begin(), whole.end(), id) == whole.end())
            whole.push_back(id);
    return askGoOn(parent, outside, NextStep::Toolpath, proposalFor(facade, whole, setStock),
                   inputOf(facade, ids));
}

} // namespace ModelStockFit
