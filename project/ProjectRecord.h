#pragma once
// The open project as a collaborator is handed it, the way it is handed its
// scene: the record it reads and changes in place, and the mark that the
// project changed, which the save question and the auto-save read. Whoever
// makes the collaborator hands it the open project's (openProjectRecord);
// a test hands one over a record of its own and counts the marks. A cheap
// copy: every copy is the same project.

#include <functional>
#include <utility>

class ProjectManager;
class ProjectInfo;

class ProjectRecord
{
public:
    ProjectRecord(ProjectInfo& info, std::function<void()> markChanged)
        : record(&info), mark(std::move(markChanged))
    {
    }

    ProjectInfo& info() const { return *record; }
    void markChanged() const
    {
        if (mark)
            mark();
    }

private:
    ProjectInfo* record;
    std::function<void()> mark;
};

// The record `projects` holds, marked changed through it.
ProjectRecord openProjectRecord(ProjectManager& projects);
