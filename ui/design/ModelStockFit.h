#pragma once
// Before any toolpath: the 3D models (or the drawing) an operation
// machines must lie in their stock. A model that sticks out (a relief placed with its centre on
// the stock's bottom face, a part larger than the blank) would be cut in
// the air or into the machine bed; the user is told how far it reaches and
// pointed to the set-up panel's fit, and decides whether to go on.

#include <glm/vec3.hpp>

#include "geometry/Aabb.h"
#include "ui/design/StockProposal.h"

#include <QList>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class AcceptedStockFit;
class Interaction;
class Paths;
class QWidget;

namespace ModelStockFit {

// What the job works on, as the question names it: 3D models, or a
// drawing (a DXF or SVG drawing or a picture) worked on alone.
enum class Input { Model, Drawing };

// A drawing when none of `ids` is a 3D model and one is a drawing or
// picture (the stock fit then measures the drawing's outline).
Input inputOf(Interaction& facade, const std::vector<std::string>& ids);

// How far `models` reach out of `stock` (both in the work system), as a
// sentence for the user; empty when they lie inside within 0.01 mm or one
// of the boxes is empty.
QString outsideText(const glm::AABB& models, const glm::AABB& stock, Input input = Input::Model);

// How far models reach out of a four-axis job's bar: past its surface
// (`reach`, the models' farthest distance from the axis, against the
// bar's `radius`; a square bar's section is its box) and past its ends
// (the boxes' X), as a sentence; empty when they lie inside within
// 0.01 mm or there is nothing to measure (`reach` below 0, a box empty).
QString outsideBarText(double reach, double radius, const glm::AABB& models,
                       const glm::AABB& stock);

// How far the models reach out of the project's stock (a block, or the
// bar of a four-axis project), as the sentence above; empty when they fit.
QString outsideProjectStock(Interaction& facade, const std::vector<std::string>& ids);

// What the user goes on to with models that do not fit: the toolpath, the
// guided road's recommendation, or a custom road's operations.
enum class NextStep { Toolpath, Recommendation, Operations };

// A stock the question offers instead (StockProposal): `what` names it,
// `take` takes it and says how far the models still reach out (empty
// when they then fit); `keepsStock` when
// it is the project's own, the models only lying off it.
struct Proposal
{
    QString what;
    std::function<QString()> take;
    bool keepsStock = false;
};

// The question for `outside` (a sentence of outsideProjectStock): whether
// to go on to `next` with the models as they lie, or, with a proposal, to
// take the stock that holds them (Apply) and go on. True to go on; a
// closed box is no.
bool askGoOn(QWidget* parent, const QString& outside, NextStep next = NextStep::Toolpath,
             const Proposal& proposal = {}, Input input = Input::Model);

// The proposal of the stock that holds `ids`, taken through `setStock`
// (the page's change of the project's stock); none without `setStock` or
// when there is nothing to measure.
Proposal proposalFor(Interaction& facade, const std::vector<std::string>& ids,
                     const std::function<void(const StockProposal::Stock&)>& setStock);

// What a job's operations work on: each one's chosen objects, and the
// model a 3D contour cuts free (its selection is the outline drawn round
// it).
std::vector<std::string> jobModels(const QList<Paths*>& paths);

// Compares the operation's models with the stock and, when they do not
// fit, asks whether to generate anyway or take the stock that holds them.
// `job` holds what the other operations of the work system work on: the
// stock taken holds them too and they move with the operation's own by the
// one shift, so the parts of a job (a picture and its drawing) keep their
// places to each other. Not asked where `accepted` (the road's own
// question on Next) already covers the models reaching out as far; each
// card's own "go on" holds for that card only. True to go on.
bool confirmFits(QWidget* parent, Interaction& facade, const std::vector<std::string>& ids,
                 const std::function<void(const StockProposal::Stock&)>& setStock,
                 const std::vector<std::string>& job, const AcceptedStockFit& accepted);

} // namespace ModelStockFit
