// Writes the bundled example games, demo.p and tower.p, into a folder.
// usage: mkexamples OUTPUT_FOLDER
#include <cstdio>
#include <exception>
#include <string>

#include "demo_game.h"
#include "tower_game.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 1;
    }
    std::string dir = argv[1];
    try {
        examples::demo_game().save(dir + "/demo.p");
        examples::tower_game().save(dir + "/tower.p");
    } catch (const std::exception &e) {
        fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
