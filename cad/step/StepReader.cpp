/*
 * Reads a STEP file, transfers its roots and returns them as a single shape, turning failures into
 * std::runtime_error. readStepShape wraps the unguarded reader, which holds the numeric locale
 * guard for the whole read and transfer.
 */
#include "cad/step/StepReader.h"

#include "cad/step/StepLibraryFailure.h"

#include <IFSelect_PrintCount.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message_ProgressRange.hxx>
#include <STEPControl_Reader.hxx>

#include <clocale>
#include <iostream>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace {

// The reader parses numbers through the C library: it runs under the C
// numeric locale on this thread only, whatever the program's locale.
class StepNumericLocale
{
public:
    // The new locale starts from a copy of the thread's current one, so only number formatting
    // changes and the other categories stay as they were.
    StepNumericLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(nullptr))))
    {
        // If no locale could be created, the thread keeps its current one and the destructor has
        // nothing to undo.
        if (c_)
            previous_ = uselocale(c_);
    }
    ~StepNumericLocale()
    {
        if (c_) {
            // The thread must leave the locale before it is freed, since freeing one still in use
            // is undefined.
            uselocale(previous_);
            freelocale(c_);
        }
    }
    // A copy would restore and free the same locale a second time.
    StepNumericLocale(const StepNumericLocale&) = delete;
    StepNumericLocale& operator=(const StepNumericLocale&) = delete;

private:
    locale_t c_;
    locale_t previous_ = nullptr;
};

[[noreturn]] void failStep(const char* text)
{
    throw std::runtime_error(text);
}

TopoDS_Shape readStepShapeUnguarded(const std::string& utf8Path)
{
    // Declared before the reader, so it is destroyed after it, also when one of the checks below
    // throws.
    StepNumericLocale numeric;
    STEPControl_Reader reader;
    if (reader.ReadFile(utf8Path.c_str()) != IFSelect_RetDone)
        failStep("Error reading STEP file.");
    const int roots = reader.NbRootsForTransfer();
    std::cout << "STEP roots: " << roots << std::endl;
    if (roots < 1)
        failStep("No transferable roots in STEP file.");
    const int transferred = reader.TransferRoots(Message_ProgressRange());
    std::cout << "Transferred roots: " << transferred << std::endl;
    if (transferred < 1) {
        reader.PrintCheckTransfer(Standard_True, IFSelect_ItemsByEntity);
        throw std::runtime_error("Failed to transfer STEP roots.");
    }
    if (transferred != roots)
        std::cerr << "Warning: only " << transferred << " / " << roots << " roots were transferred."
                  << std::endl;
    // Several transferred roots come back as one compound, a single root as its own shape.
    TopoDS_Shape shape = reader.OneShape();
    if (shape.IsNull())
        failStep("Transferred shape is null.");
    return shape;
}

} // namespace

TopoDS_Shape readStepShape(const std::string& utf8Path)
{
    try {
        return readStepShapeUnguarded(utf8Path);
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error("Error reading STEP file: " + stepLibraryFailureText(failure));
    }
}
