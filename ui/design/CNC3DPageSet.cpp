#include "ui/design/CNC3DPageSet.h"

#include "ui/schemes/SchemeStepWidget.h"

#include <QSignalBlocker>
#include <QStackedWidget>

namespace {

bool pageFits(QWidget* page, const SchemeStepConfig& config)
{
    const auto* step = qobject_cast<SchemeStepWidget*>(page);
    return step && step->matchesSchemePage(config.pathType, config.finishing);
}

bool alreadyAligned(const QStackedWidget& pages, const std::vector<SchemeStepConfig>& configs)
{
    if (pages.count() != static_cast<int>(configs.size()) + 1)
        return false;
    for (size_t k = 0; k < configs.size(); ++k)
        if (!pageFits(pages.widget(static_cast<int>(k) + 1), configs[k]))
            return false;
    return true;
}

} // namespace

namespace CNC3DPageSet {

void align(QStackedWidget& pages, const std::vector<SchemeStepConfig>& configs,
           const MakePage& makePage)
{
    if (alreadyAligned(pages, configs))
        return;

    std::vector<QWidget*> reused(configs.size(), nullptr);
    std::vector<QWidget*> leftOver;
    for (int i = 1; i < pages.count(); ++i) {
        QWidget* page = pages.widget(i);
        bool taken = false;
        for (size_t k = 0; k < configs.size() && !taken; ++k) {
            if (!reused[k] && pageFits(page, configs[k])) {
                reused[k] = page;
                taken = true;
            }
        }
        if (!taken)
            leftOver.push_back(page);
    }

    {
        const QSignalBlocker quiet(pages);
        pages.setCurrentIndex(0);
        while (pages.count() > 1)
            pages.removeWidget(pages.widget(1));
        for (size_t k = 0; k < configs.size(); ++k) {
            if (reused[k])
                pages.addWidget(reused[k]);
            else
                makePage(configs[k]);
        }
    }
    // Deleted later: a signal of the page may still be on the stack.
    for (QWidget* page : leftOver)
        page->deleteLater();
}

} // namespace CNC3DPageSet
