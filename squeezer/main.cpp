/*
 * Hands the arguments and standard streams to runCommandLine, whose result becomes the exit code.
 */
#include "squeezer/CommandLine.h"

#include <iostream>

int main(int argc, char** argv)
{
    return squeezer::runCommandLine(argc, argv, std::cout, std::cerr);
}
