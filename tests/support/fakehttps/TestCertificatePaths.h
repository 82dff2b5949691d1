#pragma once
// Where the build put the test server's certificate and key (made with
// openssl at build time, never committed).

namespace fakehttps {

const char* certificatePath();
const char* keyPath();

} // namespace fakehttps
