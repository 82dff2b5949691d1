#include "cad/step/StepSourceReread.h"

#include "cad/step/StepReader.h"

#include <filesystem>
#include <system_error>

namespace StepFaceSelection {

namespace {

bool hasStepExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = path.substr(dot + 1);
    // ASCII letters only: the bytes of a UTF-8 name stay as they are.
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension == "step" || extension == "stp";
}

} // namespace

StepSourceFile stepSourceFile(const std::string& path)
{
    if (path.empty() || !hasStepExtension(path))
        return StepSourceFile::Absent;
    // A status query opens nothing, so a pipe or device named like a STEP
    // file cannot block the caller.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return StepSourceFile::Absent;
    if (error)
        return StepSourceFile::NotRegular;
    return status.type() == std::filesystem::file_type::regular ? StepSourceFile::Regular
                                                                : StepSourceFile::NotRegular;
}

TopoDS_Shape readOwnerStepSource(const Mesh* mesh, StepSourceFile& state)
{
    const std::string path = ownerStepSourcePath(mesh);
    state = stepSourceFile(path);
    if (state != StepSourceFile::Regular)
        return TopoDS_Shape();
    return readStepShape(path);
}

} // namespace StepFaceSelection
