// A broken property ends the run like a crash, so libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace solmarin {

inline void Verifie(bool Tenue, const char* Propriete) {
    if (!Tenue) {
        std::fprintf(stderr, "property broken: %s\n", Propriete);
        std::abort();
    }
}

}  // namespace solmarin
