// Start-up of the program against its floor, a bare Qt window with the same
// widgets (FenetreNue.cpp), launched in turn on a private Xvfb. This process
// is the X server's window manager: it sees each window's map request, asks
// the server for the window's damage reports, then maps it. A launch counts
// from fork to the window mapped and to the first pixels the program puts in
// it (its first frame); its resident memory and the processor time its
// threads have run are read once it waits in its event loop after that frame,
// with the number of image-format plugins it has mapped by then. The
// processor time suffers less than the wall time from a loaded machine.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;

double Millisecondes(Horloge::duration D) {
    return std::chrono::duration<double, std::milli>(D).count();
}

struct Lancement {
    double MappeeMs = 0;  // fork to the window mapped
    double PeinteMs = 0;  // fork to its first frame
    long RssKiB = 0;      // resident memory, waiting after the first frame
    double CpuMs = 0;     // processor time of all its threads by then
    int GreffonsImage = 0;
};

// A line of /proc/PID/status, such as "VmRSS:", as a number.
long ChampStatus(pid_t Pid, const std::string& Champ) {
    std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string ligne; std::getline(status, ligne);)
        if (ligne.rfind(Champ, 0) == 0)
            return std::strtol(ligne.c_str() + Champ.size(), nullptr, 10);
    return -1;
}

// The process state letter of /proc/PID/stat ('S' while it waits).
char Etat(pid_t Pid) {
    std::ifstream stat("/proc/" + std::to_string(Pid) + "/stat");
    std::string tout((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto fin = tout.rfind(')');
    return fin == std::string::npos || fin + 2 >= tout.size() ? '?' : tout[fin + 2];
}

// The time on a processor of all the process's threads, from the first
// field of each thread's schedstat (nanoseconds).
double TempsProcesseurMs(pid_t Pid) {
    const std::filesystem::path taches = "/proc/" + std::to_string(Pid) + "/task";
    std::error_code erreur;
    double ns = 0;
    for (const auto& tache : std::filesystem::directory_iterator(taches, erreur)) {
        std::ifstream schedstat(tache.path() / "schedstat");
        double temps = 0;
        if (schedstat >> temps) ns += temps;
    }
    return ns / 1e6;
}

// Distinct image-format plugins in the process's memory map.
int GreffonsImage(pid_t Pid) {
    std::ifstream maps("/proc/" + std::to_string(Pid) + "/maps");
    std::vector<std::string> vus;
    for (std::string ligne; std::getline(maps, ligne);) {
        const auto p = ligne.find("/imageformats/");
        if (p != std::string::npos &&
            std::find(vus.begin(), vus.end(), ligne.substr(p)) == vus.end())
            vus.push_back(ligne.substr(p));
    }
    return static_cast<int>(vus.size());
}

class ServeurX {
  public:
    ServeurX() {
        int tube[2];
        if (pipe2(tube, O_CLOEXEC) != 0) return;
        xvfb_ = fork();
        if (xvfb_ == 0) {
            dup2(tube[1], 3);
            const int nul = open("/dev/null", O_WRONLY);
            dup2(nul, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(tube[1]);
        std::string numero;
        char c = 0;
        while (read(tube[0], &c, 1) == 1 && c != '\n')
            numero += c;
        close(tube[0]);
        if (numero.empty()) return;
        affichage_ = ":" + numero;
        // The same private runtime folder for every launch, as a session gives.
        char modele[] = "/tmp/bench_demarrage.XXXXXX";
        if (mkdtemp(modele) == nullptr) return;
        dossierExecution_ = modele;
        connexion_ = xcb_connect(affichage_.c_str(), nullptr);
        if (xcb_connection_has_error(connexion_) != 0) return;
        racine_ = xcb_setup_roots_iterator(xcb_get_setup(connexion_)).data->root;
        // Only one client may redirect the root's children: the manager.
        const uint32_t masque =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const xcb_void_cookie_t cookie =
            xcb_change_window_attributes_checked(connexion_, racine_, XCB_CW_EVENT_MASK, &masque);
        if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> erreur{
                xcb_request_check(connexion_, cookie), &std::free};
            erreur)
            return;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connexion_, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) return;
        premierDamage_ = damage->first_event;
        std::free(xcb_damage_query_version_reply(
            connexion_, xcb_damage_query_version(connexion_, 1, 1), nullptr));
        pret_ = true;
    }

    ~ServeurX() {
        if (connexion_ != nullptr) xcb_disconnect(connexion_);
        if (!dossierExecution_.empty()) std::filesystem::remove_all(dossierExecution_);
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
    }

    ServeurX(const ServeurX&) = delete;
    ServeurX& operator=(const ServeurX&) = delete;

    bool Pret() const { return pret_; }

    std::optional<Lancement> Lance(const char* Programme) {
        const Horloge::time_point debut = Horloge::now();
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", affichage_.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", dossierExecution_.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            unsetenv("WAYLAND_DISPLAY");
            execl(Programme, Programme, static_cast<char*>(nullptr));
            _exit(127);
        }
        std::optional<Lancement> mesure = AttendPremiereImage(debut);
        if (mesure) {
            // Back in its event loop: the first frame is done.
            const Horloge::time_point limite = Horloge::now() + std::chrono::seconds(10);
            while (Etat(pid) != 'S' && Horloge::now() < limite)
                poll(nullptr, 0, 1);
            mesure->RssKiB = ChampStatus(pid, "VmRSS:");
            mesure->CpuMs = TempsProcesseurMs(pid);
            mesure->GreffonsImage = GreffonsImage(pid);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return mesure;
    }

  private:
    std::optional<Lancement> AttendPremiereImage(Horloge::time_point Debut) {
        Lancement l;
        xcb_damage_damage_t suivi = 0;
        const Horloge::time_point limite = Debut + std::chrono::seconds(20);
        pollfd attente{xcb_get_file_descriptor(connexion_), POLLIN, 0};
        while (Horloge::now() < limite) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> e{
                xcb_poll_for_event(connexion_), &std::free};
            if (!e) {
                if (xcb_connection_has_error(connexion_) != 0) return std::nullopt;
                poll(&attente, 1, 100);
                continue;
            }
            const uint8_t type = e->response_type & 0x7F;
            if (type == XCB_MAP_REQUEST && suivi == 0) {
                const auto* m = reinterpret_cast<xcb_map_request_event_t*>(e.get());
                suivi = xcb_generate_id(connexion_);
                xcb_damage_create(connexion_, suivi, m->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_map_window(connexion_, m->window);
                xcb_flush(connexion_);
            } else if (type == XCB_MAP_NOTIFY && suivi != 0 && l.MappeeMs == 0) {
                l.MappeeMs = Millisecondes(Horloge::now() - Debut);
            } else if (type == XCB_CONFIGURE_REQUEST) {
                Configure(*reinterpret_cast<xcb_configure_request_event_t*>(e.get()));
            } else if (type == premierDamage_ + XCB_DAMAGE_NOTIFY && suivi != 0) {
                l.PeinteMs = Millisecondes(Horloge::now() - Debut);
                xcb_damage_destroy(connexion_, suivi);
                xcb_flush(connexion_);
                return l;
            }
        }
        return std::nullopt;
    }

    // What a client asks of its window's geometry, granted as asked.
    void Configure(const xcb_configure_request_event_t& R) {
        std::vector<uint32_t> valeurs;
        const auto prend = [&](uint16_t Bit, uint32_t Valeur) {
            if ((R.value_mask & Bit) != 0) valeurs.push_back(Valeur);
        };
        prend(XCB_CONFIG_WINDOW_X, static_cast<uint32_t>(R.x));
        prend(XCB_CONFIG_WINDOW_Y, static_cast<uint32_t>(R.y));
        prend(XCB_CONFIG_WINDOW_WIDTH, R.width);
        prend(XCB_CONFIG_WINDOW_HEIGHT, R.height);
        prend(XCB_CONFIG_WINDOW_BORDER_WIDTH, R.border_width);
        prend(XCB_CONFIG_WINDOW_SIBLING, R.sibling);
        prend(XCB_CONFIG_WINDOW_STACK_MODE, R.stack_mode);
        xcb_configure_window(connexion_, R.window, R.value_mask, valeurs.data());
        xcb_flush(connexion_);
    }

    pid_t xvfb_ = -1;
    std::string affichage_;
    std::string dossierExecution_;
    xcb_connection_t* connexion_ = nullptr;
    xcb_window_t racine_ = 0;
    uint8_t premierDamage_ = 0;
    bool pret_ = false;
};

double Mediane(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    const size_t n = V.size();
    return n % 2 == 1 ? V[n / 2] : (V[n / 2 - 1] + V[n / 2]) / 2;
}

// The program launched: this build's, or the one BENCH_DEMARRAGE_PROGRAMME
// names, to set another build against the same floor.
const char* Programme() {
    const char* autre = std::getenv("BENCH_DEMARRAGE_PROGRAMME");
    return autre != nullptr && *autre != '\0' ? autre : SOLMARIN_PROGRAMME;
}

// Each iteration is one pair, the program and the bare window, the order
// swapped from one pair to the next so that neither always starts on a
// machine the other has just warmed. The iteration's time is the program's.
void BM_Demarrage(benchmark::State& state) {
    ServeurX serveur;
    if (!serveur.Pret()) {
        state.SkipWithError("no private Xvfb with the DAMAGE extension");
        return;
    }
    std::vector<double> peinte[2], mappee[2], memoire[2], processeur[2];
    int greffons = 0;
    bool programmeDAbord = true;
    for (auto _ : state) {
        std::optional<Lancement> l[2];
        for (int tour = 0; tour < 2; ++tour) {
            const int i = (tour == 0) == programmeDAbord ? 0 : 1;
            l[i] = serveur.Lance(i == 0 ? Programme() : SOLMARIN_FENETRE_NUE);
        }
        programmeDAbord = !programmeDAbord;
        if (!l[0] || !l[1]) {
            state.SkipWithError(!l[0] ? "the program showed no frame"
                                      : "the bare window showed none");
            return;
        }
        for (int i = 0; i < 2; ++i) {
            peinte[i].push_back(l[i]->PeinteMs);
            mappee[i].push_back(l[i]->MappeeMs);
            memoire[i].push_back(static_cast<double>(l[i]->RssKiB));
            processeur[i].push_back(l[i]->CpuMs);
        }
        greffons = std::max(greffons, l[0]->GreffonsImage);
        state.SetIterationTime(l[0]->PeinteMs / 1000.0);
    }
    state.counters["programme_peinte_ms"] = Mediane(peinte[0]);
    state.counters["nue_peinte_ms"] = Mediane(peinte[1]);
    state.counters["x_peinte"] = Mediane(peinte[0]) / Mediane(peinte[1]);
    state.counters["x_mappee"] = Mediane(mappee[0]) / Mediane(mappee[1]);
    state.counters["programme_KiB"] = Mediane(memoire[0]);
    state.counters["nue_KiB"] = Mediane(memoire[1]);
    state.counters["x_memoire"] = Mediane(memoire[0]) / Mediane(memoire[1]);
    state.counters["programme_cpu_ms"] = Mediane(processeur[0]);
    state.counters["nue_cpu_ms"] = Mediane(processeur[1]);
    state.counters["x_cpu"] = Mediane(processeur[0]) / Mediane(processeur[1]);
    state.counters["greffons_image"] = greffons;
}
BENCHMARK(BM_Demarrage)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
