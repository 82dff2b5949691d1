#pragma once
// What the scheme strategies ask of the Design page through its scheme
// context besides pages: importing files, choosing the project's models or
// the current system's image layers, and the custom mode's first system.
// The page owns one and forwards its ISchemeContext members here.

#include "ui/design/NewProjectStock.h"

#include <QList>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CutterPathDesignArea;
class Interaction;
class PCBWorkflowController;
struct CutterPathDesignAreaForm;

class SchemeModelRequests
{
public:
    // The page's pointers are read at each use (null: none).
    struct Inputs
    {
        // The page: the coordinate slots the custom mode drives (its
        // public members).
        CutterPathDesignArea& page;
        // The page's form (null once the page is going).
        CutterPathDesignAreaForm* const& form;
        Interaction* const& facade;
        PCBWorkflowController* const& pcb;
        // Hands a choosing result (ids, count, whether final) on.
        std::function<void(const std::vector<std::string>&, int, bool)> handOver;
    };

    explicit SchemeModelRequests(Inputs inputs) : m_in(std::move(inputs)) {}

    void importModelFiles(const QList<QString>& files);
    void autoSelectModels(std::vector<std::string>& ids, int& count);
    void initCustomMode(bool fourAxis);
    void getAllImageModelMeshes(std::vector<std::string>& ids, int& count);
    // A new project took its mode's remembered set-up; `fresh` is the stock
    // it would start with alone (see NewProjectStock).
    void stockStarted(const StockProposal::Stock& fresh) { m_newStock.started(fresh); }

private:
    Inputs m_in;
    NewProjectStock m_newStock;
};
