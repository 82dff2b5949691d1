// STEP display switches that older dialogs still call; they change nothing.
#include "workspace/Interaction.h"

void Interaction::setStepShow_ID(std::string, bool)
{
}

void Interaction::ResetStepShow(std::string)
{
}
