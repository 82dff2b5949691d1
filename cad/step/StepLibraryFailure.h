#pragma once
// The text a geometry-library failure carries into a std::runtime_error:
// its message, or its type name when it has none. Includes OpenCASCADE:
// only for sources inside cad/step.

#include <Standard_Failure.hxx>

#include <string>

inline std::string stepLibraryFailureText(const Standard_Failure& failure)
{
    const char* text = failure.GetMessageString();
    return text && *text ? std::string(text) : std::string(failure.DynamicType()->Name());
}
