/*
 * Gives PipeRunner a POSIX body built on posix_spawn. openPipe makes a close-on-exec pipe, spawns
 * /bin/sh -c with the child end on standard output or input, and records the pid in a table
 * indexed by the parent end's descriptor. closePipe looks that pid up by fileno, closes the stream
 * and waits for the child. The mutex guards the table.
 */
#include "PipeRunner.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn, so the shell inherits this process's environment.
extern char** environ;

namespace korvel
{
namespace
{
// A pipe whose both ends close on exec, so no other child of this process keeps an end open.
bool closeOnExecPipe (int fds[2])
{
#if defined(__linux__)
    return pipe2 (fds, O_CLOEXEC) == 0;
#else
    if (pipe (fds) != 0)
        return false;
    fcntl (fds[0], F_SETFD, FD_CLOEXEC);
    fcntl (fds[1], F_SETFD, FD_CLOEXEC);
    return true;
#endif
}
} // namespace

long open_max()
{
    struct rlimit limit {};
    // A failed query, an unlimited limit and a zero limit all give 512.
    if (getrlimit (RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur == 0)
        return 512;
    return (long) limit.rlim_cur;
}

// One slot per possible descriptor, with zero meaning no child.
PipeRunner::PipeRunner() : children ((size_t) open_max(), 0) {}

FILE* PipeRunner::openPipe (const char* command, const char* mode)
{
    if (command == nullptr || mode == nullptr || (std::strcmp (mode, "r") != 0 && std::strcmp (mode, "w") != 0))
    {
        errno = EINVAL;
        return nullptr;
    }
    const bool reading = mode[0] == 'r';

    int fds[2];
    if (! closeOnExecPipe (fds))
        return nullptr;
    const int parentEnd = reading ? fds[0] : fds[1];
    int childEnd = reading ? fds[1] : fds[0];
    // A descriptor beyond the table cannot be recorded, so the pipe is given up with EMFILE.
    if (parentEnd >= (int) children.size())
    {
        close (fds[0]);
        close (fds[1]);
        errno = EMFILE;
        return nullptr;
    }
    // dup2 onto itself would keep close-on-exec: move a child end that sits on 0-2 out of the way.
    if (childEnd <= STDERR_FILENO)
    {
        // This happens when descriptors 0-2 were closed. The copy takes the lowest free descriptor
        // from 3 up, and the dup2 in the child then gives 0 or 1 a copy without the flag.
        const int moved = fcntl (childEnd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        close (childEnd);
        childEnd = moved;
        if (childEnd < 0)
        {
            close (parentEnd);
            return nullptr;
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, childEnd, reading ? STDOUT_FILENO : STDIN_FILENO);

    char sh[] = "sh", dashC[] = "-c";
    std::string commandCopy (command);
    char* argv[] = { sh, dashC, commandCopy.data(), nullptr };
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno. The parent's child end is
    // closed either way.
    const int spawned = posix_spawn (&child, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy (&actions);
    close (childEnd);
    if (spawned != 0)
    {
        close (parentEnd);
        errno = spawned;
        return nullptr;
    }

    FILE* stream = fdopen (parentEnd, mode);
    if (stream == nullptr)
    {
        close (parentEnd);
        // The child is still reaped, retrying on EINTR.
        while (waitpid (child, nullptr, 0) < 0 && errno == EINTR) {}
        return nullptr;
    }
    std::lock_guard<std::mutex> l (lock);
    children[(size_t) parentEnd] = child;
    return stream;
}

int PipeRunner::closePipe (FILE* stream)
{
    pid_t child = 0;
    {
        std::lock_guard<std::mutex> l (lock);
        const int fd = stream != nullptr ? fileno (stream) : -1;
        if (fd < 0 || fd >= (int) children.size() || children[(size_t) fd] == 0)
        {
            errno = EINVAL;
            return -1;
        }
        child = children[(size_t) fd];
        // The slot is cleared before the stream closes, so the pid is waited for once.
        children[(size_t) fd] = 0;
    }
    if (fclose (stream) != 0)
        return -1;

    int status = 0;
    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return 1;
    return status;
}

std::string PipeRunner::getCmdResult (const std::string& commandLine)
{
    FILE* pipe = openPipe (commandLine.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string output;
    char line[512];
    while (fgets (line, sizeof (line), pipe) != nullptr)
        output += line;
    closePipe (pipe);
    // Only one line feed goes, so "a\n\n" becomes "a\n". The exit status is ignored: a failing
    // command still yields its output.
    if (! output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

} // namespace korvel
