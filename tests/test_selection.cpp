// Picking a day on the chart: moves with the left button held, sent as the
// windowing system sends them to the real window, so that Qt's implicit grab
// decides which widget gets a move that leaves the chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ImageGraph.h"
#include "app/PixelsEcran.h"
#include "app/TForm1.h"
#include "chart/Annee.h"
#include "solar/CalculSoleil.h"
#include "solar/Calendrier.h"
#include "solar/Pi.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

// Collects the regions that the chart repaints.
class Peintures : public QObject {
  public:
    QRegion Region;

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() == QEvent::Paint)
            Region += static_cast<QPaintEvent*>(Evenement)->region();
        return QObject::eventFilter(Objet, Evenement);
    }
};

class Selection : public FenetreEnTest {
  protected:
    // A drag that changes nothing leaves the whole window as it was.
    static void Inchange(const Instantane& Avant, const Instantane& Apres, const char* Nom) {
        EXPECT_EQ(Apres, Avant) << Nom;
    }

    int PixelsRouges() {
        const QImage& image = f().Graph->Canevas().Image();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == Rouge;
        return n;
    }
};

// Each drag starts from a plot at 45° N on 21 June and ends where the table
// says. A selected day must leave the window exactly as Calculer on the
// dragged date leaves it: the same results and, within the year, the same
// picture, so the old marker is gone and only the new one is drawn.
TEST_F(Selection, DragsAcrossAndAroundTheChart) {
    struct Cas {
        const char* Nom;
        QString DatePlot = QStringLiteral("21/06/2024");
        std::vector<QPoint> Mouvements = {};
        Qt::KeyboardModifiers Touches = {};
        Qt::MouseButton Autre = Qt::NoButton;  // another button pressed as well
        int JourSel = -1;                      // -1: the drag changes nothing
        QString Date = {};
    };
    const Cas cas[] = {
        {.Nom = "x 20 is 1 January", .Mouvements = {{20, 100}}, .JourSel = 0, .Date = "01/01/2024"},
        {.Nom = "x 384, the last visible column",
         .Mouvements = {{384, 100}},
         .JourSel = 364,
         .Date = "30/12/2024"},
        {.Nom = "x 385, off the chart, in a leap year",
         .Mouvements = {{384, 100}, {385, 100}},
         .JourSel = 365,
         .Date = "31/12/2024"},
        {.Nom = "x 385, off the chart, in a common year",
         .DatePlot = "21/06/2023",
         .Mouvements = {{385, 100}},
         .JourSel = 365,
         .Date = "01/01/2024"},
        {.Nom = "x 384 in a common year is 31 December",
         .DatePlot = "21/06/2023",
         .Mouvements = {{384, 100}},
         .JourSel = 364,
         .Date = "31/12/2023"},
        {.Nom = "x 19", .Mouvements = {{19, 100}}},
        {.Nom = "x 386", .Mouvements = {{386, 100}}},
        {.Nom = "far right of the chart", .Mouvements = {{395, 100}}},
        {.Nom = "above the chart", .Mouvements = {{100, -10}}, .JourSel = 80, .Date = "21/03/2024"},
        {.Nom = "below the chart",
         .Mouvements = {{300, 270}},
         .JourSel = 280,
         .Date = "07/10/2024"},
        {.Nom = "back and forth",
         .Mouvements = {{100, 50}, {250, 200}, {150, 120}},
         .JourSel = 130,
         .Date = "10/05/2024"},
        {.Nom = "the keypad flag is not a key held",
         .Mouvements = {{100, 100}},
         .Touches = Qt::KeypadModifier,
         .JourSel = 80,
         .Date = "21/03/2024"},
        {.Nom = "with Ctrl", .Mouvements = {{100, 100}}, .Touches = Qt::ControlModifier},
        {.Nom = "with Shift", .Mouvements = {{100, 100}}, .Touches = Qt::ShiftModifier},
        {.Nom = "with Alt", .Mouvements = {{100, 100}}, .Touches = Qt::AltModifier},
        {.Nom = "with Meta", .Mouvements = {{100, 100}}, .Touches = Qt::MetaModifier},
        {.Nom = "with the right button too", .Mouvements = {{100, 100}}, .Autre = Qt::RightButton},
        {.Nom = "with the middle button too",
         .Mouvements = {{100, 100}},
         .Autre = Qt::MiddleButton},
        {.Nom = "a click without a move"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Calcule(f(), "45", c.DatePlot);
        ASSERT_EQ(f().An, QStringView(c.DatePlot).right(4).toInt());
        const Instantane avant = Releve(f());
        const TableAnnee annee = f().Annee;

        Glisse(f(), c.Mouvements, c.Touches, c.Autre);
        const Instantane apres = Releve(f());
        if (c.JourSel < 0) {
            Inchange(avant, apres, c.Nom);
            continue;
        }
        EXPECT_EQ(apres.JourSel, c.JourSel);
        EXPECT_EQ(apres.NumJour, SerieDeDate(avant.An, 1, 1) + c.JourSel);
        EXPECT_EQ(apres.Date, c.Date);
        EXPECT_NE(apres.DJ, avant.DJ);
        EXPECT_EQ(apres.DateCalc, avant.DateCalc);
        EXPECT_EQ(apres.An, avant.An);
        for (size_t i = 0; i < annee.size(); ++i) {
            ASSERT_EQ(f().Annee[i].Lever, annee[i].Lever) << "day " << i;
            ASSERT_EQ(f().Annee[i].Coucher, annee[i].Coucher) << "day " << i;
        }
        if (c.JourSel == 365) {
            EXPECT_EQ(PixelsRouges(), 0);
        }

        // Calculer now takes the dragged date.
        QTest::mouseClick(f().Calculer, Qt::LeftButton);
        const Instantane calcule = Releve(f());
        EXPECT_EQ(calcule.Resultats(), apres.Resultats());
        EXPECT_EQ(calcule.DateCalc, apres.NumJour);
        if (c.Date.endsWith(QStringView(c.DatePlot).right(4))) {
            EXPECT_EQ(calcule.JourSel, c.JourSel);
            EXPECT_TRUE(calcule.Image == apres.Image) << "not the plot of the day";
        } else {
            EXPECT_EQ(calcule.An, avant.An + 1);
            EXPECT_EQ(calcule.JourSel, 0);
        }
    }
    EXPECT_TRUE(messages_.empty());
}

// Only the old and the new marker's pixels are sent to the screen: the day
// part of each column, where the marker's line lies.
TEST_F(Selection, RepaintsTheTwoMarkersOnly) {
    Calcule(f(), "45", "21/06/2024");
    QCoreApplication::processEvents();
    Peintures peintures;
    f().Graph->installEventFilter(&peintures);
    const auto marqueur = [this](IndiceJour Jour) {
        const JourSoleil& jour = f().Annee[static_cast<size_t>(Jour)];
        const int haut = LigneDuMoment(jour.Lever);
        return QRegion(Geometrie::GaucheTrace + Jour, haut, 1, LigneDuMoment(jour.Coucher) - haut);
    };

    Glisse(f(), {{50, 100}});
    QCoreApplication::processEvents();
    ASSERT_EQ(f().JourSel, 30);
    EXPECT_EQ(peintures.Region, marqueur(172) + marqueur(30));  // 21 June, then 31 January
    EXPECT_EQ(marqueur(172).boundingRect(), QRect(192, 58, 1, 156));

    // Column 385 lies outside the widget: only the old marker's pixels are left.
    peintures.Region = QRegion();
    Glisse(f(), {{385, 100}});
    QCoreApplication::processEvents();
    EXPECT_EQ(peintures.Region, marqueur(30));
    f().Graph->removeEventFilter(&peintures);
}

// A polar-night day has no day part: the old marker goes and no red is drawn.
TEST_F(Selection, PolarNightDay) {
    Calcule(f(), "80", "21/06/2024");  // polar day: the marker fills its column
    ASSERT_EQ(f().Graph->Canevas().Image().pixel(192, 16), Rouge);
    Glisse(f(), {{375, 100}});  // 21 December
    EXPECT_EQ(f().edDat->text(), "21/12/2024");
    EXPECT_EQ(PixelsRouges(), 0);
    for (int y = 16; y < 256; ++y)
        ASSERT_EQ(f().Graph->Canevas().Image().pixel(192, y), Jaune) << "row " << y;
    EXPECT_EQ(f().edLS->text(), "");
    EXPECT_EQ(f().edZS->text(), "");
    EXPECT_EQ(f().edCS->text(), "");
    EXPECT_EQ(f().edDJ->text(), "Nuit permanente");
}

// With no plot yet there is no year to pick from: nothing at all happens.
TEST_F(Selection, BeforeAnyCalculationNothingHappens) {
    ASSERT_EQ(f().An, 0);
    const Instantane avant = Releve(f());
    Glisse(f(), {{20, 100}, {200, 100}, {385, 100}});
    Inchange(avant, Releve(f()), "a drag before the first plot");
    EXPECT_TRUE(messages_.empty());
}

// Without the left button Qt does not even deliver the move to the chart;
// the handler, called as if it had, ignores it too.
TEST_F(Selection, NoButtonHeld) {
    Calcule(f(), "45", "21/06/2024");
    const Instantane avant = Releve(f());
    QTest::mouseMove(f().windowHandle(), DansLaFenetre(f(), {100, 100}));
    f().GraphMouseMove(Qt::NoButton, Qt::NoModifier, 100, 100);
    f().GraphMouseMove(Qt::RightButton, Qt::NoModifier, 100, 100);
    Inchange(avant, Releve(f()), "no left button");
}

// After a rejected date the chart keeps its year while a drag computes at
// the latitude just accepted.
TEST_F(Selection, AfterARejectedDateTheNewLatitude) {
    Calcule(f(), "45", "21/06/2024");
    f().edDat->setText("31/02/2011");
    f().edLat->setText("60.5");
    QTest::mouseClick(f().Calculer, Qt::LeftButton);
    ASSERT_EQ(messages_, std::vector<QString>{"Date erronée"});
    ASSERT_EQ(f().Latitude, 60.5L * kPi / 180.0L);
    const QImage image = f().Graph->Canevas().Image().copy();

    Glisse(f(), {{193, 100}});  // 22 June
    EXPECT_EQ(f().edDat->text(), "22/06/2024");
    long double hauteur = 0, azimut = 0, lever = 0, coucher = 0, zenith = 0;
    CalculSoleil(60.5L * kPi / 180.0L, 0, 0, 0, static_cast<double>(SerieDeDate(2024, 6, 22)),
                 hauteur, azimut, lever, coucher, zenith);
    EXPECT_EQ(f().Hauteur, hauteur);
    EXPECT_EQ(f().Azimut, azimut);
    EXPECT_EQ(f().Lever, lever);
    EXPECT_EQ(f().Coucher, coucher);
    // The plot itself is still the year at 45°: only the marker moved.
    const QImage& apres = f().Graph->Canevas().Image();
    for (int x = 0; x < apres.width(); ++x)
        for (int y = 0; y < apres.height(); ++y)
            if (x != 192 && x != 193) {
                ASSERT_EQ(apres.pixel(x, y), image.pixel(x, y)) << x << "," << y;
            }
    EXPECT_EQ(apres.pixel(193, 136), Rouge);
    EXPECT_EQ(apres.pixel(192, 136), Jaune);
}

// Exactly at a pole the latitude's cosine rounds to a hair below zero; the
// drag applies the pole margin to its calculation, so June at 90° N is polar
// day (not polar night) and December at 90° S likewise, while the accepted
// latitude itself stays as typed.
TEST_F(Selection, AfterARejectedDateAtAPole) {
    struct Cas {
        const char* Latitude;
        int X;
        const char* Date;
        const char* DureeJour;
    };
    const Cas cas[] = {
        {"90", 193, "22/06/2024", "Jour permanent"},
        {"-90", 375, "21/12/2024", "Jour permanent"},
        {"90", 375, "21/12/2024", "Nuit permanente"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Latitude);
        Calcule(f(), "45", "21/06/2024");
        f().edDat->setText("31/02/2011");
        f().edLat->setText(c.Latitude);
        QTest::mouseClick(f().Calculer, Qt::LeftButton);
        ASSERT_EQ(messages_.back(), "Date erronée");
        Glisse(f(), {{c.X, 100}});
        EXPECT_EQ(f().edDat->text(), c.Date);
        EXPECT_EQ(f().edDJ->text(), c.DureeJour);
        EXPECT_EQ(std::fabs(f().Latitude), kPi / 2.0L);
    }
}

// Markers whose day part reaches above midnight or past the next one are
// drawn and erased within the plot area: the band row and the bottom strip
// of the frame keep their pixels.
TEST_F(Selection, EraseStaysInsideThePlotArea) {
    struct Cas {
        QString Latitude, Date;
        int Jour;
        int LigneLever, LigneCoucher;
    };
    const Cas cas[] = {
        {"-81.51", "13/10/2024", 286, 14, 253},  // sunrise two rows above the plot
        {"-82.24", "03/03/2024", 62, 19, 257},   // sunset a row below it
    };
    for (const Cas& c : cas) {
        Calcule(f(), c.Latitude, c.Date);
        ASSERT_EQ(f().JourSel, c.Jour);
        const JourSoleil& jour = f().Annee[static_cast<size_t>(c.Jour)];  // c.Jour >= 0
        ASSERT_EQ(LigneDuMoment(jour.Lever), c.LigneLever);
        ASSERT_EQ(LigneDuMoment(jour.Coucher), c.LigneCoucher);
        const QImage avant = f().Graph->Canevas().Image().copy();

        Glisse(f(), {{100, 100}});
        const QImage& apres = f().Graph->Canevas().Image();
        for (int x = 0; x < apres.width(); ++x) {
            for (int y = 0; y < 16; ++y)
                ASSERT_EQ(apres.pixel(x, y), avant.pixel(x, y)) << x << "," << y;
            for (int y = 256; y < apres.height(); ++y)
                ASSERT_EQ(apres.pixel(x, y), avant.pixel(x, y)) << x << "," << y;
        }
        const int x = 20 + c.Jour;
        for (int y = std::max(c.LigneLever, 16); y < std::min(c.LigneCoucher, 256); ++y)
            ASSERT_EQ(apres.pixel(x, y), Jaune) << c.Latitude.toStdString() << ", row " << y;
    }
}

// The pointer's device pixel where the window starts between device pixels
// of its surface: a Wayland compositor puts the surface's corner, at a whole
// point X of the output, on the output's whole device pixels, rounded half
// up, and reports the pointer's place on the surface in 1/256 of a point,
// truncated (sway 1.10) or to the nearest (sway 1.12), from the corner as
// placed or as rounded; Qt's title bar holds a margin of M points in the
// surface before the window (3: Qt's own frame; 11 and 49: the GNOME-like
// frame's side and top, shadow included; 0: no decoration, as on sway and
// X11), and the backing store paints the window from M times the ratio,
// rounded. The rule must give the window's device pixel that the output
// shows under the pointer, at each scale that GNOME and KDE offer.
TEST(PixelsEcran, PointerPicksTheDevicePixelShownWhereTheWindowStartsBetweenPixels) {
    const double echelles[] = {1.25, 4.0 / 3,          1.5, 5.0 / 3, 1.7391303777694702,
                               2,    2.307692289352417};
    std::string faux;
    for (const double s : echelles) {
        for (const int marge : {0, 3, 11, 49}) {
            for (int coin = 0; coin <= 3; ++coin) {
                for (const bool depuisArrondi : {false, true}) {
                    for (const bool auPlusPres : {false, true}) {
                        const double place = coin * s;
                        const double arrondi = std::floor(place + 0.5);
                        const int debut = static_cast<int>(std::floor(marge * s + 0.5));
                        for (int pixel = 0; pixel < 160; ++pixel) {
                            const double sortie = arrondi + debut + pixel;
                            const double exacte = (sortie - (depuisArrondi ? arrondi : place)) / s;
                            const double surface =
                                (auPlusPres ? std::round(exacte * 256) : std::trunc(exacte * 256)) /
                                256;
                            const int vu = PixelDuPointeur(surface - marge, marge, s);
                            if (vu != pixel && faux.size() < 2000)
                                faux += " [" + std::to_string(s) + " margin " +
                                        std::to_string(marge) + " corner " + std::to_string(coin) +
                                        (depuisArrondi ? " rounded" : " placed") +
                                        (auPlusPres ? " nearest" : " truncated") + ": " +
                                        std::to_string(pixel) + "->" + std::to_string(vu) + "]";
                        }
                    }
                }
            }
        }
    }
    EXPECT_TRUE(faux.empty()) << "device pixel shown -> device pixel picked:" << faux;
}

// The scales a desktop sets: KDE Plasma's, 1 to 3 by 0.05, GNOME's thirds and
// the two odd ones mutter offers for 1920 x 1080.
std::vector<double> EchellesDesBureaux() {
    std::vector<double> echelles;
    for (int centiemes = 100; centiemes <= 300; centiemes += 5)
        echelles.push_back(centiemes / 100.0);
    for (const double s : {4.0 / 3, 5.0 / 3, 7.0 / 3, 1.7391303777694702, 2.307692289352417})
        echelles.push_back(s);
    return echelles;
}

// kwin at every sub-pixel position of the pointer. kwin keeps the pointer in
// 1/256 of a point (fake-input's wl_fixed), draws the cursor's tip on the
// device pixel nearest to it and the window from its corner rounded to the
// device pixel, and reports the pointer from the corner itself, to the
// nearest 1/256 (the surface has no margin: kwin draws the frame). Where the
// corner lies on a device pixel, the pick must be the chart pixel drawn under
// the cursor's tip; where it lies between device pixels, kwin tells no client
// the rounding, and the pick may only be the one beside it on the side the
// corner was rounded to. A pointer within 1/256 of a point (and half that for
// the report) of a device pixel's half is not judged: no client can tell the
// side. Corners at eighths of a point and on the device grid; chart origins
// 0 and 61 points (the plot's first column on the window).
TEST(PixelsEcran, PointerPicksTheColumnUnderTheCursorTipOnKwin) {
    const double decalages[] = {0, 0.25, 0.5, 0.75};
    std::string faux;
    int justes = 0;
    for (const double s : EchellesDesBureaux()) {
        std::vector<double> coins;
        coins.reserve(9);
        for (int huitiemes = 0; huitiemes < 8; ++huitiemes)
            coins.push_back(500 + huitiemes / 8.0);
        coins.push_back(std::round(550 * s) / s);
        for (const double coin : coins) {
            const double exact = coin * s;
            const int dessine = static_cast<int>(std::floor(exact + 0.5));
            const bool surLaGrille = std::abs(exact - dessine) < 1e-9;
            const int cote = surLaGrille ? 0 : (dessine > exact ? 1 : -1);
            for (const int origine : {0, 61}) {
                for (int x = dessine; x < dessine + 200; ++x) {
                    for (const double d : decalages) {
                        const double pointeur = std::round((x + d) / s * 256) / 256;
                        const double position = pointeur * s;
                        if (std::abs(position - std::floor(position) - 0.5) <= 1.5 * s / 256)
                            continue;
                        const int curseur = static_cast<int>(std::floor(position + 0.5));
                        const int voulu = PixelDuGraph(curseur - dessine, origine, s);
                        const double rapporte = std::round((pointeur - coin) * 256) / 256;
                        const int choisi =
                            PixelDuGraph(PixelDuPointeur(rapporte, 0, s), origine, s);
                        const bool permis =
                            choisi == voulu ||
                            (cote != 0 &&
                             choisi == PixelDuGraph(curseur + cote - dessine, origine, s));
                        justes += choisi == voulu;
                        if (!permis && faux.size() < 2000)
                            faux += " [" + std::to_string(s) + " corner " + std::to_string(coin) +
                                    " x " + std::to_string(x) + "+" + std::to_string(d) +
                                    ": column " + std::to_string(voulu) + ", picked " +
                                    std::to_string(choisi) + "]";
                    }
                }
            }
        }
    }
    EXPECT_TRUE(faux.empty()) << "under the cursor's tip -> picked:" << faux;
    EXPECT_GT(justes, 0);
}

// The paint and the pointer lay the chart out at one scale, whichever of the
// window's ratio kept to 1/65536 (Qt 6.4 truncates it: 1.1 reads 1.099991) or
// exact the painter and the widget hold: every device pixel of the window
// shows the column that a pointer on it picks, at every scale a desktop sets
// (X11: whole device pixels, which Qt divides by the window's exact ratio). A
// grab at another ratio keeps its own.
TEST(PixelsEcran, PaintAndPointerTakeOneScale) {
    std::string faux;
    for (const double s : EchellesDesBureaux()) {
        const double gardees[] = {std::trunc(s * 65536) / 65536, s};
        for (const double peintre : gardees) {
            for (const double widget : gardees) {
                for (int pixel = 0; pixel < 600; ++pixel) {
                    const int peint = PixelDuGraph(pixel, 41, EchelleDuGraph(peintre, s));
                    const int pique = PixelDuGraph(PixelDuPointeur(pixel / s, 0, s), 41,
                                                   EchelleDuGraph(widget, s));
                    if (peint != pique && faux.size() < 2000)
                        faux += " [" + std::to_string(s) + " painter " + std::to_string(peintre) +
                                " widget " + std::to_string(widget) + " pixel " +
                                std::to_string(pixel) + ": painted " + std::to_string(peint) +
                                ", picked " + std::to_string(pique) + "]";
                }
            }
        }
    }
    EXPECT_TRUE(faux.empty()) << faux;
    EXPECT_EQ(EchelleDuGraph(2.0, 1.5), 2.0);
    EXPECT_EQ(EchelleDuGraph(1.0, 1.25), 1.0);
}

// The edges that the chart's device pixels are made from give every device
// pixel the chart pixel PixelDuGraph gives it, at every scale a desktop may
// set and for the chart at several places of the window.
TEST(PixelsEcran, EdgesOfPointsFollowTheGrid) {
    // The desktops' scales, and beyond them: 8/3, Qt 6.4's kept 1.3, 3.5 and 4.
    std::vector<double> echelles = EchellesDesBureaux();
    echelles.insert(echelles.end(), {8.0 / 3, 1.299988, 3.5, 4});
    std::string faux;
    for (const double s : echelles)
        for (const int origine : {0, 1, 2, 3, 7, 17, 31}) {
            const std::vector<int> bords = BordsDesPoints(origine, 40, s);
            const int premier = PremierPixelDuPoint(origine, s);
            for (int i = 0; i < 40; ++i)
                for (int p = bords[static_cast<size_t>(i)]; p < bords[static_cast<size_t>(i) + 1];
                     ++p)
                    if (PixelDuGraph(premier + p, origine, s) != i && faux.size() < 2000)
                        faux += " [" + std::to_string(s) + " at " + std::to_string(origine) +
                                ": device pixel " + std::to_string(premier + p) + " gives " +
                                std::to_string(i) + "]";
            if (bords.back() != PremierPixelDuPoint(origine + 40, s) - premier)
                faux +=
                    " [" + std::to_string(s) + " at " + std::to_string(origine) + ": last edge]";
        }
    EXPECT_TRUE(faux.empty()) << "edges off the grid:" << faux;
}

// A partial update of one point must make the compositor show every device
// pixel painted for it. Qt paints point p of the window at the margin's
// device pixels, rounded, plus the window's grid, but reports the changed
// region on the surface's grid: from the margin plus the region's first
// point, times the ratio, rounded down, as wide as the region times the
// ratio, rounded up (the damage_buffer requests Qt 6.8 sends to
// gnome-shell). mutter copies only that region to the screen: at 1.5 with
// Qt's own frame (3 points), a column's last device pixel kept showing the
// old marker. Margins: none (sway, X11), Qt's frame (3, 30), the GNOME-like
// frame with its shadow (11, 49).
TEST(PixelsEcran, PartialUpdatesReportEveryDevicePixelTheyPaint) {
    const double echelles[] = {
        1, 1.25, 4.0 / 3, 1.5, 5.0 / 3, 1.7391303777694702, 2, 2.307692289352417, 2.5, 2.7548208};
    std::string faux;
    for (const double s : echelles) {
        for (const int marge : {0, 3, 11, 30, 49}) {
            const int d = DebordDesMisesAJour(s, s);
            for (int point = 0; point < 200; ++point) {
                const int premier = MargeDePeinture(marge, s) + PremierPixelDuPoint(point, s);
                const int dernier =
                    MargeDePeinture(marge, s) + PremierPixelDuPoint(point + 1, s) - 1;
                const int debut = static_cast<int>(std::floor((point - d + marge) * s));
                const int fin = debut + static_cast<int>(std::ceil((1 + 2 * d) * s));
                if ((premier < debut || dernier >= fin) && faux.size() < 2000)
                    faux += " [" + std::to_string(s) + " margin " + std::to_string(marge) +
                            " point " + std::to_string(point) + ": painted " +
                            std::to_string(premier) + ".." + std::to_string(dernier) +
                            ", reported " + std::to_string(debut) + ".." + std::to_string(fin - 1) +
                            "]";
            }
        }
    }
    EXPECT_TRUE(faux.empty()) << "device pixels painted outside the region reported:" << faux;
}

}  // namespace
}  // namespace solmarin
