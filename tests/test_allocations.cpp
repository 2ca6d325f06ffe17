// The chart's paint after the first at a scale allocates nothing of its own:
// the device pixels and their mapping are kept between paints. Every
// allocation of the process is counted (malloc itself, which operator new and
// Qt's containers and images go through) while the chart brings its device
// pixels up to date, all that its paint does besides the painter's calls.
// Those allocate on their own (the painter's state, and Qt's thread pool for
// large copies, as many as its threads are busy), so a whole paint's count is
// no fixed number.
#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <atomic>
#include <cstddef>
#include <string>

#include "app/ImageGraph.h"
#include "chart/Annee.h"
#include "chart/Cadre.h"
#include "solar/Pi.h"

namespace {

std::atomic<bool> compte{false};
std::atomic<long> allocations{0};

void Compte() {
    if (compte.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns malloc; it tells its hooks of each allocation. It takes
// the two hooks together or neither: a null free hook installs nothing.
extern "C" void __sanitizer_install_malloc_and_free_hooks(void (*Malloc)(const volatile void*,
                                                                         size_t),
                                                          void (*Free)(const volatile void*));
namespace {
const bool accroche = [] {
    __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) { Compte(); },
                                              [](const volatile void*) {});
    return true;
}();
}  // namespace
#else
// glibc's own allocator under the names the rest of the process calls.
extern "C" {
// NOLINTBEGIN(bugprone-reserved-identifier): glibc's names for its allocator
void* __libc_malloc(size_t Taille);
void* __libc_calloc(size_t Nombre, size_t Taille);
void* __libc_realloc(void* Bloc, size_t Taille);
void* __libc_memalign(size_t Alignement, size_t Taille);

// The parameters keep the names of glibc's declarations.
void* malloc(size_t __size) {
    Compte();
    return __libc_malloc(__size);
}
void* calloc(size_t __nmemb, size_t __size) {
    Compte();
    return __libc_calloc(__nmemb, __size);
}
void* realloc(void* __ptr, size_t __size) {
    Compte();
    return __libc_realloc(__ptr, __size);
}
void* aligned_alloc(size_t __alignment, size_t __size) {
    Compte();
    return __libc_memalign(__alignment, __size);
}
int posix_memalign(void** __memptr, size_t __alignment, size_t __size) {
    Compte();
    *__memptr = __libc_memalign(__alignment, __size);
    return *__memptr != nullptr ? 0 : 12;  // ENOMEM
}
// NOLINTEND(bugprone-reserved-identifier)
}
#endif

namespace solmarin {
namespace {

// Allocations made while Action runs.
template <typename F>
long AllocationsDe(F&& Action) {
    allocations = 0;
    compte = true;
    Action();
    compte = false;
    return allocations;
}

class Allocations : public ::testing::Test {
  protected:
    void SetUp() override {
        // The count sees the test's own allocations.
        ASSERT_GE(AllocationsDe([] { delete new std::string(100, 'x'); }), 1)
            << "the allocations are not counted";
        graph_.resize(Geometrie::Largeur, Geometrie::Hauteur);
        long double hauteur = 0, azimut = 0, zenith = 0;
        CalculeAnnee(45 * kPi / 180, annee_, hauteur, azimut, zenith);
        DessineFond(graph_.Canevas(), CouleurBGR(0xC0C0C0));
        DessineCadre(graph_.Canevas());
        DessineAnnee(graph_.Canevas(), annee_, 172);
    }

    // A marker move a month away, as PageDown makes: two columns far apart.
    void PageSuivante() {
        DessineMarqueur(graph_.Canevas(), annee_, 172, Jaune);
        DessineMarqueur(graph_.Canevas(), annee_, 202, Rouge);
    }

    ImageGraph graph_;
    TableAnnee annee_{};
};

// Once the device pixels exist for a scale and place, bringing them up to
// date after a move or a whole plot allocates nothing; another scale makes
// them anew, which allocates.
TEST_F(Allocations, DevicePixelsAreKeptBetweenPaints) {
    std::string faux;
    for (const double echelle : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0}) {
        const std::string nom = " [" + std::to_string(echelle);
        for (const QPoint coin : {QPoint(0, 0), QPoint(17, 29)}) {
            const QTransform versEcran =
                QTransform::fromScale(echelle, echelle).translate(coin.x(), coin.y());
            if (AllocationsDe([&] { graph_.EcranAJour(versEcran); }) == 0)
                faux += nom + ": made with no allocation]";
            PageSuivante();
            if (const long n = AllocationsDe([&] { graph_.EcranAJour(versEcran); }); n != 0)
                faux += nom + ", a move: " + std::to_string(n) + " allocations]";
            DessineAnnee(graph_.Canevas(), annee_, 172);
            if (const long n = AllocationsDe([&] { graph_.EcranAJour(versEcran); }); n != 0)
                faux += nom + ", a plot: " + std::to_string(n) + " allocations]";
        }
    }
    EXPECT_TRUE(faux.empty()) << "the device pixels were not kept:" << faux;
}

}  // namespace
}  // namespace solmarin
