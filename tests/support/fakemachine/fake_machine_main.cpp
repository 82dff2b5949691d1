// A fake machine for trying the program by hand:
//   fake_machine (--tcp [--port N] | --pty) [--seconds N] [--name NAME]
//                [--file-type lz] [--file MACHINE_PATH=LOCAL_FILE]
//                [--reply COMMAND=TEXT] [--frame COMMAND=TYPE:TEXT]
// It answers the Device page's start-up sequence, status polls, card
// listings, uploads and "play" as an idle OV1 would (FakeManualSetup.h).
// --reply answers a command with a normal-information line; --frame with
// a frame of the given hexadecimal type, and several for one command go
// out in order; either replaces the standard answer to that command.
// Prints where it listens, serves until the time is up or it gets SIGINT
// or SIGTERM, then prints what it received.
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakemachine/FakeManualSetup.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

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
    std::cerr << "usage: fake_machine (--tcp [--port N] | --pty) [--seconds N] [--name NAME]\n"
                 "                    [--file-type lz] [--file MACHINE_PATH=LOCAL_FILE]\n"
                 "                    [--reply COMMAND=TEXT] [--frame COMMAND=TYPE:TEXT]\n";
    return 2;
}

// Waits until the time is up or an interrupt or termination arrives. The
// two signals are blocked in every thread, so only this wait takes them.
void serveFor(int seconds, const sigset_t& stopSignals)
{
    timespec limit{};
    limit.tv_sec = seconds;
    while (sigtimedwait(&stopSignals, nullptr, &limit) < 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    bool tcp = false, pty = false;
    int seconds = 600;
    int port = 0;
    ManualSetup setup;
    std::map<std::string, Bytes> files;
    std::map<std::string, std::vector<Frame>> replies;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        std::string key, value;
        Frame frame;
        if (arg == "--tcp") {
            tcp = true;
        } else if (arg == "--pty") {
            pty = true;
        } else if (arg == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
            if (port < 1 || port > 65535)
                return usage();
        } else if (arg == "--seconds" && hasValue) {
            seconds = std::max(1, std::min(36000, std::atoi(argv[++i])));
        } else if (arg == "--name" && hasValue) {
            setup.machineName = argv[++i];
        } else if (arg == "--file-type" && hasValue) {
            setup.fileType = argv[++i];
        } else if (arg == "--file" && hasValue && splitPair(argv[++i], key, value)) {
            std::ifstream in(value, std::ios::binary);
            if (!in) {
                std::cerr << "cannot read " << value << "\n";
                return 1;
            }
            files[key] =
                Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (arg == "--reply" && hasValue && splitPair(argv[++i], key, value)) {
            replies[key] = {Frame{0x90, Bytes(value.begin(), value.end())}};
        } else if (arg == "--frame" && hasValue && splitPair(argv[++i], key, value) &&
                   parseFrameText(value, frame)) {
            replies[key].push_back(frame);
        } else {
            return usage();
        }
    }
    if (tcp == pty || (pty && port != 0))
        return usage();

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    FakeMachine machine;
    machine.withCore([&](FakeMachineCore& core) {
        applyManualSetup(core, setup);
        for (auto& file : files)
            core.putFile(file.first, file.second);
        for (auto& reply : replies)
            core.setReply(reply.first, reply.second);
    });
    machine.setLifetimeMs(seconds * 1000);
    const bool started = tcp ? machine.startTcpAt("127.0.0.1", uint16_t(port)) : machine.startPty();
    if (!started) {
        std::cerr << "cannot start the fake machine\n";
        return 1;
    }
    if (tcp)
        std::cout << "listening on 127.0.0.1:" << machine.port() << std::endl;
    else
        std::cout << "serial line at " << machine.ptyPath() << std::endl;
    serveFor(seconds, stopSignals);
    machine.stop();
    for (const std::string& line : machine.lines())
        std::cout << "received: " << line << "\n";
    for (const UploadVerdict& v : machine.verdicts())
        std::cout << "upload " << v.path << ": "
                  << (v.md5Match ? "md5 match" : "failed: " + v.error) << "\n";
    return 0;
}
