// Entry point of "celes-mount", which `celes mount` executes with the arguments after its verb.
//
// The mount command is the one verb that needs the INDI client library (and the astronomy library
// it brings); kept in a program of its own, it is loaded only when a mount is talked to, not by
// every chart `celes render` draws.
#include "app/commands.h"

int main(int argc, char** argv) {
    return celes::app::cmdMount(celes::app::Args(argv + 1, argv + argc));
}
