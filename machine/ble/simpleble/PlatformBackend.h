#pragma once
// The backend the program uses when no test has installed one.

#include <memory>

namespace SimpleBLE {

class Backend;

std::shared_ptr<Backend> makePlatformBackend();

} // namespace SimpleBLE
