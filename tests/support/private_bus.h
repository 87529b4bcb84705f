// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private session bus for a test or a benchmark, as dbus-run-session makes
// one: a dbus-daemon of its own, listening in a scratch folder, that activates
// the services of the activation files a test puts in its service folder.
// The environment the bus is started with is the one activated services get.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratch_tree.h"

namespace numora::test {

class PrivateBus {
  public:
    // env: added to (or replacing in) this process's environment for the bus
    // and what it starts, as "NAME=value".
    explicit PrivateBus(const std::vector<std::string>& env = {}) {
        std::filesystem::create_directories(ServiceDir());
        const std::filesystem::path config = scratch_.Write("session.conf", Config());
        int address[2];
        if (pipe(address) != 0) throw std::runtime_error("pipe failed");
        const std::string printAddress = "--print-address=" + std::to_string(address[1]);
        const std::string configArg = "--config-file=" + config.string();
        pid_ = fork();
        if (pid_ == 0) {
            close(address[0]);
            // What the bus says of itself and what it starts says goes to a
            // file of its own (Log()), not into the test's output.
            const int log = open(LogFile().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (log >= 0) dup2(log, 2);
            for (const std::string& e : env)
                putenv(const_cast<char*>(e.c_str()));
            execlp("dbus-daemon", "dbus-daemon", "--nofork", "--nosyslog", configArg.c_str(),
                   printAddress.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(address[1]);
        if (pid_ < 0) throw std::runtime_error("fork failed");
        // The daemon prints its address once it listens.
        pollfd ready{address[0], POLLIN, 0};
        char buffer[512];
        ssize_t n = 0;
        if (poll(&ready, 1, 10000) == 1) n = read(address[0], buffer, sizeof buffer);
        close(address[0]);
        if (n <= 0) {
            Stop();
            throw std::runtime_error("dbus-daemon did not start");
        }
        address_.assign(buffer, static_cast<std::size_t>(n));
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r'))
            address_.pop_back();
    }
    ~PrivateBus() { Stop(); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& Address() const { return address_; }
    std::filesystem::path ServiceDir() const { return scratch_ / "services"; }
    const ScratchTree& Scratch() const { return scratch_; }
    std::filesystem::path LogFile() const { return scratch_ / "bus.log"; }
    std::string Log() const { return ReadBytes(LogFile()); }

    // Installs an activation file: name.service with Name and Exec.
    void AddService(const std::string& name, const std::string& exec) const {
        scratch_.Write(ServiceDir() / (name + ".service"),
                       "[D-BUS Service]\nName=" + name + "\nExec=" + exec + "\n");
    }
    // Installs a copy of an activation file as it is.
    void AddServiceFile(const std::filesystem::path& file) const {
        std::filesystem::copy_file(file, ServiceDir() / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }

  private:
    std::string Config() const {
        return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n  <type>session</type>\n  <keep_umask/>\n"
               "  <listen>unix:dir=" +
               scratch_.Root().string() +
               "</listen>\n"
               "  <servicedir>" +
               ServiceDir().string() +
               "</servicedir>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n"
               "  </policy>\n</busconfig>\n";
    }
    // The daemon, and with it the bus; what it started sees the bus go and leaves.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

    ScratchTree scratch_;
    pid_t pid_ = -1;
    std::string address_;
};

} // namespace numora::test
