// Writes the source file that defines LumieresLineaires: LumiereLineaire of
// each channel value, as hexadecimal floating literals, which keep every bit.
#include <cstdio>

#include "chart/LumiereSrgb.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.cpp\n", argv[0]);
        return 2;
    }
    std::FILE* sortie = std::fopen(argv[1], "w");
    if (sortie == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(sortie,
                 "// Made by CalculeLumieres when the program is built.\n"
                 "#include \"chart/LumiereSrgb.h\"\n\n"
                 "namespace solmarin {\n\n"
                 "const double LumieresLineaires[256] = {\n");
    for (int c = 0; c < 256; ++c)
        std::fprintf(sortie, "    %a,\n", solmarin::LumiereLineaire(c));
    std::fprintf(sortie, "};\n\n}  // namespace solmarin\n");
    return std::fclose(sortie) == 0 ? 0 : 1;
}
