/*
 * Appends slot arguments to lists in call order, repeats included.
 */
#include "tests/support/RecordingOpener.h"

void RecordingOpener::sltOpenProject(QString path)
{
    openedProjects << path;
}

void RecordingOpener::sltOpenUploadedModel(QString path, int axisFilter)
{
    // One pair per call keeps path and filter matched.
    uploadedModels << qMakePair(path, axisFilter);
}
