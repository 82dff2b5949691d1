#pragma once

namespace brenwick::test {

// Points the shader, OpenCL and XDG caches into the build tree (unless the
// caller set them) and adopts the user's locale as the program does, so the
// comma-decimal test run really runs under a comma-decimal locale.
void prepareTestProcess();

} // namespace brenwick::test
