#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The id of a process that has just ended, for partial files "a killed run" left behind.
inline long deadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return long(child);
}

} // namespace testsupport
