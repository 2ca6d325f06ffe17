// Fuzz target for TexteVersDate. The input's first line is the pattern and the
// rest is the text; an input without a line break is a text read with the date
// field's pattern "DD/MM/YYYY".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/Propriete.h"
#include "solar/Calendrier.h"
#include "solar/DateTexte.h"
#include "solar/LitEntier.h"

namespace {

using namespace solmarin;

// Any other exception than a conversion error escapes and counts as a crash.
std::optional<double> Lit(const std::string& Texte, const std::string& Modele) {
    try {
        return TexteVersDate(Texte, Modele);
    } catch (const ErreurConversion&) {
        return std::nullopt;
    }
}

// The bytes of Texte at [Debut, Debut + Longueur), as far as the text goes.
std::string Champ(const std::string& Texte, size_t Debut, size_t Longueur) {
    return Debut < Texte.size() ? Texte.substr(Debut, Longueur) : std::string();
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
    if (d.An >= 100)
        Verifie(Lit(DateVersTexte(Serie), ModeleDate) == Serie,
                "a date written by DateVersTexte reads back the same");
}

// Fields are found by position only: bytes of the text under other pattern
// bytes are never looked at, nor bytes beyond the pattern.
void VerifiePositions(const std::string& Texte, const std::string& Modele,
                      std::optional<double> Resultat) {
    std::string autre = Texte.substr(0, Modele.size());
    for (size_t i = 0; i < autre.size(); ++i) {
        if (Modele[i] != 'D' && Modele[i] != 'M' && Modele[i] != 'Y')
            autre[i] = autre[i] == '#' ? '!' : '#';
    }
    Verifie(Lit(autre, Modele) == Resultat, "only the bytes under D, M and Y count");
}

// With the date field's pattern, the result agrees with its three fields read one by one.
void VerifieChamps(const std::string& Texte, std::optional<double> Resultat) {
    int32_t j = 0, m = 0, a = 0;
    const bool lus = LitEntier(Champ(Texte, 0, 2), j) && LitEntier(Champ(Texte, 3, 2), m) &&
                     LitEntier(Champ(Texte, 6, 4), a);
    if (Resultat) {
        Verifie(lus, "an accepted date has three integer fields");
        const DateCivile d = DateDeSerie(static_cast<int64_t>(*Resultat));
        Verifie(d.Jour == j && d.Mois == m, "day and month are the fields' values");
        if (a >= 100) {
            Verifie(d.An == a, "a year from 100 on is the field's value");
        } else {
            constexpr int siecle = AnneeReferenceDeuxChiffres / 100 * 100;
            Verifie(d.An == a + siecle || d.An == a + siecle - 100,
                    "a short year is moved by whole centuries");
            if (a >= 0)
                Verifie(
                    d.An > AnneeReferenceDeuxChiffres - 100 && d.An <= AnneeReferenceDeuxChiffres,
                    "a two-digit year lands in the hundred years that end with the reference");
        }
    } else if (lus && a >= 100) {
        Verifie(!DateValide(a, m, j), "a valid date with three integer fields is accepted");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Donnees, size_t Taille) {
    const std::string entree(reinterpret_cast<const char*>(Donnees), Taille);
    const size_t ligne = entree.find('\n');
    const bool modeleFixe = ligne == std::string::npos;
    const std::string modele = modeleFixe ? std::string(ModeleDate) : entree.substr(0, ligne);
    const std::string texte = modeleFixe ? entree : entree.substr(ligne + 1);

    const std::optional<double> r = Lit(texte, modele);
    if (r) VerifieDate(*r);
    VerifiePositions(texte, modele, r);
    if (modeleFixe) VerifieChamps(texte, r);
    return 0;
}
