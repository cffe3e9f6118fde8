// jellyrun-levelcheck [resource folder]: checks the level table and every level map under the
// folder (the build's resource tree by default) and prints one line per problem; exit 1 when
// there is any.
#include <cstdio>

#include "engine/files/FileUtils.h"
#include "passmode/LevelTable.h"
#include "tools/levelcheck/LevelChecker.h"

#ifndef JELLYRUN_RESOURCE_DIR
#define JELLYRUN_RESOURCE_DIR "Resources"
#endif

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: jellyrun-levelcheck [resource folder]\n");
        return 2;
    }
    engine::FileUtils::getInstance().setResourceRoot(argc == 2 ? argv[1] : JELLYRUN_RESOURCE_DIR);
    passmode::LevelTable table;
    passmode::LevelProblems problems = levelcheck::checkContent(table);
    for (const passmode::LevelProblem& problem : problems) {
        std::printf("%s\n", problem.describe().c_str());
    }
    if (!problems.empty()) {
        std::printf("%zu problems\n", problems.size());
        return 1;
    }
    std::printf("levels 1 to 200: no problems\n");
    return 0;
}
