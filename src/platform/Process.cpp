/*
 * Launches a child through posix_spawnp, which searches PATH for a name without a slash, and first
 * collects children that have already ended.
 */
#include "platform/Process.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Programs started earlier that have ended are reaped here, so that none stays a zombie.
void ReapEnded() {
    // WNOHANG returns 0 while children still run and -1 when there are none; both end the loop.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

} // namespace

bool StartProgram(const std::string& Program, const std::vector<std::string>& Args,
                  const std::string& WorkDir, std::string& Error, int* Pid) {
    ReapEnded();
    std::vector<std::string> args;
    args.push_back(Program);
    args.insert(args.end(), Args.begin(), Args.end());
    // The pointers lead into the strings of args, so args must be complete before this and stay
    // unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!WorkDir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, WorkDir.c_str());
    }
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn returns its error number directly instead of setting errno.
    if (rc != 0) {
        Error = std::strerror(rc);
        return false;
    }
    if (Pid != nullptr) {
        *Pid = static_cast<int>(pid);
    }
    return true;
}
