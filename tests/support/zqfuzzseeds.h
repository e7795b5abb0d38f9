#pragma once

// What the libFuzzer targets share: the corpus folder of the command line, into which they write their seeds.

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The first folder without subfolders among the arguments, or "" when there is none.
inline std::string zqFuzzCorpus(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        struct stat st;
        if (arg[0] != '-' && stat(arg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_nlink <= 2)
            return arg;
    }
    return std::string();
}

inline void zqFuzzWriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Seeds the corpus folder of the command line, when there is one, with what writeSeeds(folder) writes.
template<typename Writer>
void zqFuzzSeed(int argc, char **argv, Writer writeSeeds)
{
    const std::string corpus = zqFuzzCorpus(argc, argv);
    if (!corpus.empty())
        writeSeeds(corpus);
}
