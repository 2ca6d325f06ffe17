// Closes a top-level window the way a window manager does when the user clicks
// its close button: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
// Used to end the program cleanly on a bare X server, where no window manager
// would send it.
//
//   fermefenetre 0x1c00007      the window with that id
//   fermefenetre -t Solmarin    every viewable window with that exact title
//
// Exit status: 0 when the message went to at least one window, 1 when no window
// matched or a window does not accept WM_DELETE_WINDOW, 2 on a usage error or
// when the display cannot be opened.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int ErreurIgnoree(Display*, XErrorEvent*) {
    return 0;
}

// The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME.
std::string Titre(Display* d, Window w) {
    const Atom netWmName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, reste = 0;
    unsigned char* donnees = nullptr;
    std::string titre;
    if (XGetWindowProperty(d, w, netWmName, 0, 1024, False, utf8, &type, &format, &n, &reste,
                           &donnees) == Success &&
        donnees != nullptr && type == utf8 && format == 8) {
        titre.assign(reinterpret_cast<char*>(donnees), n);
    }
    if (donnees != nullptr) XFree(donnees);
    if (titre.empty()) {
        char* nom = nullptr;
        if (XFetchName(d, w, &nom) && nom != nullptr) {
            titre = nom;
            XFree(nom);
        }
    }
    return titre;
}

bool Visible(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// Walks the tree under w; a window manager may have reparented the window.
void Cherche(Display* d, Window w, const std::string& titre, std::vector<Window>& trouvees) {
    if (Titre(d, w) == titre && Visible(d, w)) trouvees.push_back(w);
    Window racine = 0, parent = 0;
    Window* enfants = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &racine, &parent, &enfants, &n)) return;
    for (unsigned int i = 0; i < n; ++i)
        Cherche(d, enfants[i], titre, trouvees);
    if (enfants != nullptr) XFree(enfants);
}

bool AccepteFermeture(Display* d, Window w, Atom wmDelete) {
    Atom* protocoles = nullptr;
    int n = 0;
    bool accepte = false;
    if (XGetWMProtocols(d, w, &protocoles, &n)) {
        for (int i = 0; i < n; ++i)
            accepte = accepte || protocoles[i] == wmDelete;
        XFree(protocoles);
    }
    return accepte;
}

}  // namespace

int main(int argc, char** argv) {
    std::string titre;
    Window cible = 0;
    if (argc == 3 && std::strcmp(argv[1], "-t") == 0) {
        titre = argv[2];
    } else if (argc == 2) {
        char* fin = nullptr;
        cible = std::strtoul(argv[1], &fin, 0);
        if (*argv[1] == '\0' || *fin != '\0' || cible == 0) cible = 0;
    }
    if (titre.empty() && cible == 0) {
        std::fprintf(stderr, "usage: %s WINDOW-ID | -t TITLE\n", argv[0]);
        return 2;
    }

    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "%s: cannot open display \"%s\"\n", argv[0], XDisplayName(nullptr));
        return 2;
    }
    // A window may vanish while the tree is walked; that is not an error here.
    XSetErrorHandler(ErreurIgnoree);

    std::vector<Window> fenetres;
    if (cible != 0)
        fenetres.push_back(cible);
    else
        Cherche(d, DefaultRootWindow(d), titre, fenetres);
    if (fenetres.empty()) {
        std::fprintf(stderr, "%s: no viewable window titled \"%s\"\n", argv[0], titre.c_str());
        XCloseDisplay(d);
        return 1;
    }

    const Atom wmProtocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom wmDelete = XInternAtom(d, "WM_DELETE_WINDOW", False);
    int statut = 0;
    for (Window w : fenetres) {
        if (!AccepteFermeture(d, w, wmDelete)) {
            std::fprintf(stderr, "%s: window 0x%lx does not accept WM_DELETE_WINDOW\n", argv[0], w);
            statut = 1;
            continue;
        }
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = wmProtocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(wmDelete);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
    }
    XSync(d, False);
    XCloseDisplay(d);
    return statut;
}
