#pragma once
// Root ignores file permissions, so permission cases run their body in a
// child process as the unprivileged user "nobody" when the tests run as
// root, and directly otherwise. The body's text comes back to the caller;
// the files it touches must be reachable for that user (see openUp).

#include <QString>

#include <functional>
#include <string>

std::string runUnprivileged(const std::function<std::string()>& body);

// Makes a folder tree readable and writable by everyone, so the child can
// use it; permission cases then take rights away where they mean to.
void openUp(const QString& folder);
