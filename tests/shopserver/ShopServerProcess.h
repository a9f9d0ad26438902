#pragma once
// The kelvora-shopserver program of the build tree, run with the arguments until it is stopped by
// a signal (SIGTERM when it goes out of scope); its port comes from the endpoint it prints first.
// Neither its start nor its stop waits without a bound: a program that does not print its endpoint
// in time is taken as not started, one that outlives its signal is killed, as a failure.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ShopServerFixture.h"

namespace shoptest {

class ShopServerProcess {
public:
    explicit ShopServerProcess(std::vector<std::string> arguments) {
        std::string program = shopServerProgram().string();
        arguments.insert(arguments.begin(), program);
        int out[2];
        if (pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        _output = fdopen(out[0], "r");
        char line[256] = {};
        pollfd printed{out[0], POLLIN, 0};
        bool ready = _pid > 0 && _output && poll(&printed, 1, kBoundMs) == 1;
        if (ready && fgets(line, sizeof line, _output)) _endpoint = line;
        const std::string prefix = "http://127.0.0.1:";
        if (_endpoint.rfind(prefix, 0) == 0) _port = std::atoi(_endpoint.c_str() + prefix.size());
    }
    ~ShopServerProcess() {
        stop(SIGTERM);
        if (_output) fclose(_output);
    }
    ShopServerProcess(const ShopServerProcess&) = delete;
    ShopServerProcess& operator=(const ShopServerProcess&) = delete;

    // Sends the signal and answers the program's wait status (-1 when it was stopped before).
    int stop(int signal) {
        if (_pid <= 0) return -1;
        ::kill(_pid, signal);
        int status = 0;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "the server program outlived signal " << signal << " by 30 s";
                ::kill(_pid, SIGKILL);
                waitpid(_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        _pid = -1;
        return status;
    }
    // Holds every thread of the program still until resume(); false when it is no longer running.
    bool pause() {
        if (_pid <= 0 || ::kill(_pid, SIGSTOP) != 0) return false;
        int status = 0;
        if (waitpid(_pid, &status, WUNTRACED) == _pid && WIFSTOPPED(status)) return true;
        _pid = -1;  // it ended (and is reaped) before it stopped
        return false;
    }
    void resume() {
        if (_pid > 0) ::kill(_pid, SIGCONT);
    }
    const std::string& endpoint() const { return _endpoint; }
    int port() const { return _port; }

private:
    static constexpr int kBoundMs = 30000;

    pid_t _pid = -1;
    FILE* _output = nullptr;
    std::string _endpoint;
    int _port = 0;
};

}  // namespace shoptest
