// Entry point of "celes-mount", which `celes mount` executes with the arguments after its verb.
//
// The mount command is the one verb that needs the INDI client library (and the astronomy library
// it brings); kept in a program of its own, it is loaded only when a mount is talked to, not by
// every chart `celes render` draws.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/commands.h"

int main(int argc, char** argv) {
    const int status = celes::app::cmdMount(celes::app::Args(argv + 1, argv + argc));
    // As for every verb: what it printed only counts when it reached standard output.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    const int err = errno;
    std::fprintf(stderr, "celes mount: cannot write standard output%s%s\n", err ? ": " : "",
                 err ? std::strerror(err) : "");
    return status != 0 ? status : 1;
}
