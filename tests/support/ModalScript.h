#pragma once
// Answers the program's modal boxes and file dialogs in tests, through
// ModalSeam, and records what each would have shown. Answers are taken in
// order; when none is left a box answers 0 (closed without a button: "no")
// and a file dialog is cancelled. A step may instead act on the real dialog
// (show it, click a button) and return its result.
// Installed for the lifetime of the object; the previous answerers return.

#include "widgets/ModalSeam.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <vector>

class ModalScript
{
public:
    using Step = std::function<int(QDialog& dialog, const ModalSeam::BoxRecord& record)>;

    ModalScript()
    {
        previousBox =
            ModalSeam::setBoxAnswerer([this](QDialog& dialog, const ModalSeam::BoxRecord& record) {
                boxes.push_back(record);
                if (steps.empty())
                    return 0;
                Step step = std::move(steps.front());
                steps.pop_front();
                return step(dialog, record);
            });
        previousFile = ModalSeam::setFileAnswerer([this](const ModalSeam::FileDialogRecord& r) {
            files.push_back(r);
            if (fileAnswers.empty())
                return QStringList();
            QStringList answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
    }
    ~ModalScript()
    {
        ModalSeam::setBoxAnswerer(std::move(previousBox));
        ModalSeam::setFileAnswerer(std::move(previousFile));
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next box answers `result` without being shown.
    void answer(int result)
    {
        steps.push_back([result](QDialog&, const ModalSeam::BoxRecord&) { return result; });
    }
    // The next box is handed to `step`.
    void act(Step step) { steps.push_back(std::move(step)); }
    void answerFile(const QStringList& paths) { fileAnswers.push_back(paths); }
    // Steps no box has taken yet are dropped: a step for a box that may
    // not come must not answer a later one.
    void dropUnused() { steps.clear(); }

    std::vector<ModalSeam::BoxRecord> boxes;
    std::vector<ModalSeam::FileDialogRecord> files;

private:
    std::deque<Step> steps;
    std::deque<QStringList> fileAnswers;
    ModalSeam::BoxAnswerer previousBox;
    ModalSeam::FileAnswerer previousFile;
};
