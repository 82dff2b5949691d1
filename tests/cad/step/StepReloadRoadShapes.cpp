// The STEP file of the reload road, written apart from the workspace
// headers, whose names clash with the geometry library's.

#include "tests/support/StepKit.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

#include <string>

bool writeTwoBoreBlockStep(const std::string& path)
{
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    using namespace brenwick::test::stepkit;
    // A 40 x 20 x 16 block with a blind bore (r 3, depth 10) and a through
    // bore (r 4).
    return writeStep(boxWithBores(40, 20, 16, {{10, 10, 3, 10}, {30, 10, 4, 0}}), path);
}
