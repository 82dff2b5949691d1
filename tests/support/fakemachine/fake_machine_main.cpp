// A fake machine for manual sessions:
//   fake_machine (--tcp | --pty) [--seconds N] [--file-type lz]
//                [--file MACHINE_PATH=LOCAL_FILE] [--reply COMMAND=TEXT]
// Prints where it listens, serves until the time is up, then prints what it
// received. Replies go out as normal-information frames.
#include "tests/support/fakemachine/FakeMachine.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

using namespace fakemachine;

namespace {

bool splitPair(const std::string& text, std::string& key, std::string& value)
{
    const auto at = text.find('=');
    if (at == std::string::npos || at == 0)
        return false;
    key = text.substr(0, at);
    value = text.substr(at + 1);
    return true;
}

int usage()
{
    std::cerr << "usage: fake_machine (--tcp | --pty) [--seconds N] [--file-type TYPE]\n"
                 "                    [--file MACHINE_PATH=LOCAL_FILE] [--reply COMMAND=TEXT]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool tcp = false, pty = false;
    int seconds = 60;
    FakeMachine machine;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        std::string key, value;
        if (arg == "--tcp") {
            tcp = true;
        } else if (arg == "--pty") {
            pty = true;
        } else if (arg == "--seconds" && hasValue) {
            seconds = std::max(1, std::min(3600, std::atoi(argv[++i])));
        } else if (arg == "--file-type" && hasValue) {
            const std::string type = argv[++i];
            machine.withCore([&](FakeMachineCore& core) { core.setFileType(type); });
        } else if (arg == "--file" && hasValue && splitPair(argv[++i], key, value)) {
            std::ifstream in(value, std::ios::binary);
            if (!in) {
                std::cerr << "cannot read " << value << "\n";
                return 1;
            }
            Bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            machine.withCore([&](FakeMachineCore& core) { core.putFile(key, content); });
        } else if (arg == "--reply" && hasValue && splitPair(argv[++i], key, value)) {
            machine.withCore([&](FakeMachineCore& core) {
                core.setReply(key, {Frame{0x90, Bytes(value.begin(), value.end())}});
            });
        } else {
            return usage();
        }
    }
    if (tcp == pty)
        return usage();
    machine.setLifetimeMs(seconds * 1000);
    if (tcp ? !machine.startTcp() : !machine.startPty()) {
        std::cerr << "cannot start the fake machine\n";
        return 1;
    }
    if (tcp)
        std::cout << "listening on 127.0.0.1:" << machine.port() << std::endl;
    else
        std::cout << "serial line at " << machine.ptyPath() << std::endl;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    machine.stop();
    for (const std::string& line : machine.lines())
        std::cout << "received: " << line << "\n";
    for (const UploadVerdict& v : machine.verdicts())
        std::cout << "upload " << v.path << ": "
                  << (v.md5Match ? "md5 match" : "failed: " + v.error) << "\n";
    return 0;
}
