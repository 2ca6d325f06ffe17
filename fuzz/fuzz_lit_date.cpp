// Fuzz target for the date field's reading. An input without a line break is
// the field's text, read as the window reads it: LitDate with ModeleDate.
// Otherwise the input's first line is the pattern and the rest is the text.
// TexteVersDate, the same reading reported by an exception, must agree with
// LitDate on every input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/Propriete.h"
#include "solar/Calendrier.h"
#include "solar/DateTexte.h"
#include "solar/LitEntier.h"

namespace {

using namespace solmarin;

struct Lecture {
    LectureDate Verdict = LectureDate::ChampIllisible;
    std::optional<double> Serie;  // the day, when accepted
};

// Reads as the window does, and checks TexteVersDate against it. Any other
// exception than a conversion error escapes and counts as a crash.
Lecture Lit(const std::string& Texte, const std::string& Modele) {
    // Not a whole day, so no accepted date writes it: a refusal must leave it.
    constexpr double kTemoin = -0.5;
    double serie = kTemoin;
    Lecture l;
    l.Verdict = LitDate(Texte, Modele, serie);
    if (l.Verdict == LectureDate::Acceptee)
        l.Serie = serie;
    else
        Verifie(serie == kTemoin, "a refused date leaves the window's date as it was");

    std::optional<double> jete;
    try {
        jete = TexteVersDate(Texte, Modele);
    } catch (const ErreurConversion&) {
    }
    Verifie(jete == l.Serie, "TexteVersDate accepts what LitDate accepts, as the same day");
    return l;
}

// The bytes of Texte at [Debut, Debut + Longueur), as far as the text goes.
std::string Champ(const std::string& Texte, size_t Debut, size_t Longueur) {
    return Debut < Texte.size() ? Texte.substr(Debut, Longueur) : std::string();
}

// The bytes of Texte under the letter of the date field's pattern, which
// holds each of D, M and Y in one run.
std::string ChampDuModele(const std::string& Texte, char Lettre) {
    const std::string_view modele(ModeleDate);
    const size_t debut = modele.find(Lettre);
    return Champ(Texte, debut, modele.rfind(Lettre) - debut + 1);
}

// A day serial as the date texts carry it; every serial of a calendar date
// is far inside the whole numbers a double holds exactly.
double EnSerie(int64_t Jour) {
    return static_cast<double>(Jour);
}

void VerifieDate(double Serie) {
    Verifie(Serie == std::trunc(Serie), "the serial is a whole day");
    Verifie(Serie >= EnSerie(SerieDeDate(1, 1, 1)) && Serie <= EnSerie(SerieDeDate(9999, 12, 31)),
            "the date lies in years 1 to 9999");
    const DateCivile d = DateDeSerie(static_cast<int64_t>(Serie));
    Verifie(DateValide(d.An, d.Mois, d.Jour), "the serial is a valid date");
    Verifie(EnSerie(SerieDeDate(d.An, d.Mois, d.Jour)) == Serie, "the calendar splits it back");
    // Years below 100 are written short and would be widened on reading.
    if (d.An >= 100) {
        const Lecture relue = Lit(DateVersTexte(Serie), ModeleDate);
        Verifie(relue.Verdict == LectureDate::Acceptee && relue.Serie == Serie,
                "a date written by DateVersTexte reads back the same in the date field");
    }
}

// Fields are found by position only: bytes of the text under other pattern
// bytes are never looked at, nor bytes beyond the pattern.
void VerifiePositions(const std::string& Texte, const std::string& Modele, const Lecture& Lue) {
    std::string autre = Texte.substr(0, Modele.size());
    for (size_t i = 0; i < autre.size(); ++i) {
        if (Modele[i] != 'D' && Modele[i] != 'M' && Modele[i] != 'Y')
            autre[i] = autre[i] == '#' ? '!' : '#';
    }
    const Lecture l = Lit(autre, Modele);
    Verifie(l.Verdict == Lue.Verdict && l.Serie == Lue.Serie,
            "only the bytes under D, M and Y count");
}

// The year a short year field names: the one of the hundred years that end
// with the reference whose last two digits are the field's.
int64_t AnElargi(int32_t Court) {
    return AnneeReferenceDeuxChiffres - (AnneeReferenceDeuxChiffres - Court) % 100;
}

// With the date field's pattern, the verdict is the calendar's on the three
// fields read one by one: a field that is not a whole number is reported as
// such, and three whole numbers are accepted exactly when they make a date.
void VerifieChamps(const std::string& Texte, const Lecture& Lue) {
    int32_t j = 0, m = 0, a = 0;
    const bool lus = LitEntier(ChampDuModele(Texte, 'D'), j) &&
                     LitEntier(ChampDuModele(Texte, 'M'), m) &&
                     LitEntier(ChampDuModele(Texte, 'Y'), a);
    Verifie((Lue.Verdict == LectureDate::ChampIllisible) == !lus,
            "a field is reported unreadable exactly when it is not a whole number");
    if (!lus) return;

    if (a >= 0) {
        const int64_t an = a >= 100 ? a : AnElargi(a);
        const bool existe = DateValide(an, m, j);
        Verifie((Lue.Verdict == LectureDate::Acceptee) == existe,
                "three whole numbers are accepted exactly when the calendar has that day");
        if (existe)
            Verifie(Lue.Serie == EnSerie(SerieDeDate(an, m, j)),
                    "the day accepted is the fields' day, a short year widened");
        return;
    }
    // A negative year is moved by whole centuries too, as the integer the
    // field holds; the day and month stay the fields'.
    if (Lue.Serie) {
        const DateCivile d = DateDeSerie(static_cast<int64_t>(*Lue.Serie));
        constexpr int siecle = AnneeReferenceDeuxChiffres / 100 * 100;
        Verifie(d.Jour == j && d.Mois == m, "day and month are the fields' values");
        Verifie(d.An == a + siecle || d.An == a + siecle - 100,
                "a negative year is moved by whole centuries");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Donnees, size_t Taille) {
    const std::string entree(reinterpret_cast<const char*>(Donnees), Taille);
    const size_t ligne = entree.find('\n');
    const bool modeleFixe = ligne == std::string::npos;
    const std::string modele = modeleFixe ? std::string(ModeleDate) : entree.substr(0, ligne);
    const std::string texte = modeleFixe ? entree : entree.substr(ligne + 1);

    const Lecture l = Lit(texte, modele);
    Verifie((l.Verdict == LectureDate::Acceptee) == l.Serie.has_value(),
            "a day exactly when the date is accepted");
    if (l.Serie) VerifieDate(*l.Serie);
    VerifiePositions(texte, modele, l);
    if (modeleFixe) VerifieChamps(texte, l);
    return 0;
}
