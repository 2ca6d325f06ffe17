// The Calculer command, the latitude field and slider, the result fields and
// the year plot, driven through the real window: keys typed into the edits,
// clicks on the button, slider moves by keyboard and mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ImageGraph.h"
#include "app/TForm1.h"
#include "chart/Annee.h"
#include "solar/Calendrier.h"
#include "solar/Latitude.h"
#include "tests/ColonneUnie.h"
#include "tests/FenetreEnTest.h"
#include "tests/TextesAttendus.h"

namespace solmarin {
namespace {

using namespace attendu;

long double Radians(long double Degres) {
    return Degres * kPi / 180.0L;
}

class Calcul : public FenetreEnTest {
  protected:
    void Clique() { QTest::mouseClick(f().Calculer, Qt::LeftButton); }

    ChampsResultats Resultats() { return Releve(f()).Resultats(); }

    const QImage& Image() { return f().Graph->Canevas().Image(); }

    void Colonne(int x, int y1, int y2, QRgb Couleur) {
        ASSERT_TRUE(ColonneUnie(Image(), x, y1, y2, Couleur));
    }
};

TEST_F(Calcul, ResultTextsAndTheDayLengthFieldLayout) {
    struct Cas {
        const char* Nom;
        QString Latitude, Date;
        ChampsResultats Attendu;
    };
    // Polar and ordinary results alternate, so the field moves both ways.
    const Cas cas[] = {
        {"45° N at the June solstice",
         "45",
         "21/06/2024",
         {"04:12:50", "12:01:26", "19:50:01", "15:37:10", {344, 112, 80, 25}}},
        {"polar day",
         "80",
         "21/06/2024",
         {"Minuit", "Midi", "Minuit", "Jour permanent", {314, 112, 110, 25}}},
        {"45° N at the December solstice",
         "45",
         "21/12/2024",
         {"07:35:05", "11:58:03", "16:21:02", "08:45:56", {344, 112, 80, 25}}},
        {"polar night", "80", "21/12/2024", {"", "", "", "Nuit permanente", {314, 112, 110, 25}}},
        {"the south pole in June",
         "-90",
         "21/06/2024",
         {"", "", "", "Nuit permanente", {314, 112, 110, 25}}},
        {"back to an ordinary day",
         "45",
         "21/06/2024",
         {"04:12:50", "12:01:26", "19:50:01", "15:37:10", {344, 112, 80, 25}}},
    };
    for (const Cas& c : cas) {
        CalculeEnTapant(f(), c.Latitude, c.Date);
        EXPECT_EQ(Resultats(), c.Attendu) << c.Nom;
    }
    EXPECT_TRUE(messages_.empty());
}

// 45° N on 21 June 2024: the chosen day is index 172, column 192, red over
// its day part; the rest of the column is night.
TEST_F(Calcul, YearPlotOfTheChosenDay) {
    CalculeEnTapant(f(), "45", "21/06/2024");
    EXPECT_EQ(f().An, 2024);
    EXPECT_EQ(f().NumJour, SerieDeDate(2024, 1, 1));
    EXPECT_EQ(f().JourSel, 172);
    Colonne(192, 16, 58, Marine);
    Colonne(192, 58, 214, Rouge);
    Colonne(192, 214, 256, Marine);
    Colonne(191, 58, 214, Jaune);
    EXPECT_EQ(f().Graph->Canevas().Image().pixel(192, 15),
              f().Graph->Canevas().Image().pixel(191, 15));

    // The table holds the year's sunrises and sunsets; the marked day is the one shown.
    EXPECT_EQ(f().Annee[172].Lever, f().Lever);
    EXPECT_EQ(f().Annee[172].Coucher, f().Coucher);
}

TEST_F(Calcul, FirstAndLastDaysOfTheYear) {
    CalculeEnTapant(f(), "45", "01/01/2023");
    EXPECT_EQ(f().JourSel, 0);
    Colonne(20, 100, 101, Rouge);

    // 31 December of a leap year is index 365, one column past the picture.
    CalculeEnTapant(f(), "45", "31/12/2024");
    EXPECT_EQ(f().JourSel, 365);
    for (int y = 0; y < Image().height(); ++y)
        for (int x = 0; x < Image().width(); ++x)
            ASSERT_NE(Image().pixel(x, y), Rouge) << x << "," << y;

    // In a common year it is index 364, the last visible column.
    CalculeEnTapant(f(), "45", "31/12/2023");
    EXPECT_EQ(f().JourSel, 364);
    Colonne(384, 100, 101, Rouge);
}

// Each rejected latitude shows its one message and changes nothing that was
// shown; only the range failure empties the field.
TEST_F(Calcul, RejectedLatitudes) {
    struct Cas {
        QString Texte;
        QString Message;
        QString TexteApres;
    };
    const Cas cas[] = {
        {"90.0001", kHorsLimites, ""}, {"-90.5", kHorsLimites, ""},
        {"45,5", kFormat, "45,5"},     {"", kFormat, ""},
        {"1e", kFormat, "1e"},         {"e5", kFormat, "e5"},
        {"1e5000", kFormat, "1e5000"},
    };
    for (const Cas& c : cas) {
        CalculeEnTapant(f(), "30", "21/06/2024");
        ASSERT_TRUE(messages_.empty());
        Tape(f().edLat, c.Texte);
        const int position = f().CurLat->value();
        const long double latitude = f().Latitude;
        const ChampsResultats affichage = Resultats();
        const QImage image = Image().copy();

        Clique();
        EXPECT_EQ(messages_, std::vector<QString>{c.Message}) << c.Texte.toStdString();
        EXPECT_EQ(f().edLat->text(), c.TexteApres) << c.Texte.toStdString();
        EXPECT_EQ(f().CurLat->value(), position) << c.Texte.toStdString();
        EXPECT_EQ(f().Latitude, latitude) << c.Texte.toStdString();
        EXPECT_EQ(Resultats(), affichage) << c.Texte.toStdString();
        EXPECT_TRUE(Image() == image) << c.Texte.toStdString();
        messages_.clear();
    }
}

TEST_F(Calcul, AcceptedLatitudes) {
    struct Cas {
        QString Texte;
        long double Latitude;
    };
    const Cas cas[] = {
        {"90", kBornePolaire},      {"-90", -kBornePolaire},    {" 45.5 ", Radians(45.5L)},
        {"4.55e1", Radians(45.5L)}, {"89.9999", kBornePolaire}, {"45.3", Radians(45.3L)},
        {"-0.5", Radians(-0.5L)},   {"1e-5000", 0.0L},
    };
    // Pasted whole: typed key by key, " 4" or "-0" would already move the
    // slider, whose text would replace the field's.
    Tape(f().edDat, "21/06/2024");
    for (const Cas& c : cas) {
        f().edLat->setText(c.Texte);
        Clique();
        EXPECT_TRUE(messages_.empty()) << c.Texte.toStdString();
        EXPECT_EQ(f().Latitude, c.Latitude) << c.Texte.toStdString();
        EXPECT_EQ(f().edLat->text(), c.Texte);
        EXPECT_FALSE(f().edDJ->text().isEmpty());
        messages_.clear();
    }
}

// A rejected date keeps the results and the chart, keeps the old date, but
// the latitude read before it is already stored (without the pole margin).
TEST_F(Calcul, RejectedDate) {
    CalculeEnTapant(f(), "45", "21/06/2024");
    const double date = f().DateCalc;
    Tape(f().edLat, "90");
    Tape(f().edDat, "31/02/2011");
    const ChampsResultats affichage = Resultats();
    const QImage image = Image().copy();
    messages_.clear();

    Clique();
    EXPECT_EQ(messages_, std::vector<QString>{kDateErronee});
    EXPECT_EQ(f().edDat->text(), "31/02/2011");
    EXPECT_EQ(f().DateCalc, date);
    EXPECT_EQ(f().Latitude, kPi / 2.0L);
    EXPECT_EQ(Resultats(), affichage);
    EXPECT_TRUE(Image() == image);
}

// Slider steps write half degrees into the field and recalculate once each.
TEST_F(Calcul, SliderStepsByKeyboard) {
    Tape(f().edDat, "21/06/2024");
    QTest::keyClick(f().CurLat, Qt::Key_Up);
    EXPECT_EQ(f().CurLat->value(), 1);
    EXPECT_EQ(f().edLat->text(), "0.5");
    EXPECT_EQ(f().Latitude, Radians(0.5L));
    EXPECT_FALSE(f().edLS->text().isEmpty());

    QTest::keyClick(f().CurLat, Qt::Key_Up);
    EXPECT_EQ(f().edLat->text(), "1");
    EXPECT_EQ(f().Latitude, Radians(1.0L));

    QTest::keyClick(f().CurLat, Qt::Key_Down);
    QTest::keyClick(f().CurLat, Qt::Key_Down);
    QTest::keyClick(f().CurLat, Qt::Key_Down);
    EXPECT_EQ(f().edLat->text(), "-0.5");
    EXPECT_EQ(f().Latitude, Radians(-0.5L));

    QTest::keyClick(f().CurLat, Qt::Key_End);
    EXPECT_EQ(f().edLat->text(), "90");
    EXPECT_EQ(f().Latitude, kBornePolaire);
    EXPECT_EQ(f().edDJ->text(), "Jour permanent");
    EXPECT_TRUE(messages_.empty());
}

// With a bad date every recalculation shows "Date erronée" once: the count of
// messages is the count of recalculations.
TEST_F(Calcul, OneRecalculationPerSliderChange) {
    Tape(f().edDat, "31/02/2011");
    f().CurLat->setValue(90);
    EXPECT_EQ(f().edLat->text(), "45");
    EXPECT_EQ(messages_.size(), 1u);
    QTest::keyClick(f().CurLat, Qt::Key_Up);
    EXPECT_EQ(f().edLat->text(), "45.5");
    EXPECT_EQ(messages_.size(), 2u);
    f().CurLat->setValue(91);  // unchanged: nothing runs
    EXPECT_EQ(messages_.size(), 2u);
    EXPECT_EQ(f().Latitude, Radians(45.5L));
    for (const QString& m : messages_)
        EXPECT_EQ(m, kDateErronee);
}

// Typing 1, 10, 100 moves the slider at each whole number; 100 goes past the
// top, which rewrites the field as 90. Each move recalculates once.
TEST_F(Calcul, TypingAWholeNumberMovesTheSlider) {
    Tape(f().edDat, "31/02/2011");
    Tape(f().edLat, "100");
    EXPECT_EQ(f().CurLat->value(), 180);
    EXPECT_EQ(f().edLat->text(), "90");
    EXPECT_EQ(messages_.size(), 3u);

    // Already at the top: 100 changes nothing, the text stays as typed.
    messages_.clear();
    f().edLat->setText("100");
    EXPECT_EQ(f().CurLat->value(), 180);
    EXPECT_EQ(f().edLat->text(), "100");
    EXPECT_TRUE(messages_.empty());

    // With a good date the same chain computes at the pole margin.
    Tape(f().edDat, "21/06/2024");
    Tape(f().edLat, "-100");
    EXPECT_EQ(f().CurLat->value(), -180);
    EXPECT_EQ(f().edLat->text(), "-90");
    EXPECT_EQ(f().Latitude, -kBornePolaire);
    EXPECT_EQ(f().edDJ->text(), "Nuit permanente");
}

// Whole numbers pasted into the field (one change of text each).
TEST_F(Calcul, PastedTextsAndTheSlider) {
    struct Cas {
        QString Texte;
        int Position;
        QString TexteApres;
    };
    const Cas cas[] = {
        {"+45", 90, "45"},
        {"045", 90, "45"},
        {"$2D", 90, "45"},
        {" 45", 90, "45"},
        {"120", 180, "90"},
        {"-7", -14, "-7"},
        {"45.5", 0, "45.5"},
        {"4,5", 0, "4,5"},
        {"-", 0, "-"},
        {"45 ", 0, "45 "},
        {"3000000000", 0, "3000000000"},
        {"1500000000", 180, "90"},
    };
    Tape(f().edDat, "21/06/2024");
    for (const Cas& c : cas) {
        f().CurLat->setValue(0);
        f().edLat->setText(c.Texte);
        EXPECT_EQ(f().CurLat->value(), c.Position) << c.Texte.toStdString();
        EXPECT_EQ(f().edLat->text(), c.TexteApres) << c.Texte.toStdString();
    }
    EXPECT_TRUE(messages_.empty());
}

// A drag of the slider's handle with the mouse recalculates at every step it
// passes; the field and the results follow the final position.
TEST_F(Calcul, SliderDraggedWithTheMouse) {
    Tape(f().edDat, "21/06/2024");
    QSlider* curseur = f().CurLat;
    QStyleOptionSlider option;
    option.initFrom(curseur);
    option.orientation = curseur->orientation();
    option.minimum = curseur->minimum();
    option.maximum = curseur->maximum();
    option.sliderPosition = curseur->sliderPosition();
    option.sliderValue = curseur->value();
    option.singleStep = curseur->singleStep();
    option.pageStep = curseur->pageStep();
    option.upsideDown = !curseur->invertedAppearance();
    option.tickPosition = curseur->tickPosition();
    option.tickInterval = curseur->tickInterval();
    option.subControls = QStyle::SC_All;
    const QRect poignee = curseur->style()->subControlRect(QStyle::CC_Slider, &option,
                                                           QStyle::SC_SliderHandle, curseur);
    ASSERT_TRUE(poignee.isValid());

    const QPoint depart = poignee.center();
    QTest::mousePress(curseur, Qt::LeftButton, Qt::NoModifier, depart);
    for (int dy = 10; dy <= 60; dy += 10)
        QTest::mouseMove(curseur, depart - QPoint(0, dy));
    QTest::mouseRelease(curseur, Qt::LeftButton, Qt::NoModifier, depart - QPoint(0, 60));

    const int position = curseur->value();
    EXPECT_GT(position, 20);  // up is north
    EXPECT_EQ(f().edLat->text().toStdString(), TexteDemiDegres(position));
    EXPECT_EQ(f().Latitude, Radians(DegresDePosition(position)));

    // The same latitude typed and calculated gives the same results and chart.
    const ChampsResultats affichage = Resultats();
    const QImage image = Image().copy();
    Clique();
    EXPECT_EQ(Resultats(), affichage);
    EXPECT_TRUE(Image() == image);
    EXPECT_TRUE(messages_.empty());
}

// The latitude texts read the same when the C library's decimal separator is
// ",", before the window is created and even while it is open.
// Not the shared fixture: each window is made under the locale being tried.
TEST(CalculLocale, SameResultsUnderAFrenchLocale) {
    const LocaleFrancaise francaise;  // puts back the setting found, at the end
    ASSERT_TRUE(francaise.Active()) << LocaleFrancaise::Manque;
    const QString textes[] = {"45", " 45.5 ", "4.55e1", "-33.75", "66.5"};
    std::map<QString, std::vector<QString>> parLocale[2];
    const char* locales[] = {"C", "fr_FR.UTF-8"};
    for (int l = 0; l < 2; ++l) {
        std::setlocale(LC_NUMERIC, locales[l]);
        TForm1 f;
        std::setlocale(LC_NUMERIC, locales[l]);
        std::vector<QString> messages;
        f.RemplaceBoiteMessage([&](const QString& Texte) { messages.push_back(Texte); });
        f.edDat->setText("21/06/2024");
        for (const QString& t : textes) {
            f.edLat->setText(t);
            QTest::mouseClick(f.Calculer, Qt::LeftButton);
            parLocale[l][t] = {f.edLS->text(), f.edZS->text(), f.edCS->text(), f.edDJ->text()};
        }
        EXPECT_TRUE(messages.empty()) << locales[l];
        f.CurLat->setValue(91);
        EXPECT_EQ(f.edLat->text(), "45.5") << locales[l];
    }
    EXPECT_EQ(parLocale[0], parLocale[1]);
    EXPECT_EQ(parLocale[1][" 45.5 "], parLocale[1]["4.55e1"]);
    EXPECT_EQ(parLocale[1]["45"],
              (std::vector<QString>{"04:12:50", "12:01:26", "19:50:01", "15:37:10"}));
}

// Clicks Calculer on F, whose real message box runs its own loop: Lit is
// called with the box once it is open, and the box is then dismissed.
void CalculeAvecBoite(TForm1& F, const std::function<void(QMessageBox&)>& Lit) {
    QTimer attente;
    attente.setInterval(10);
    QObject::connect(&attente, &QTimer::timeout, &attente, [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite) return;
        attente.stop();
        Lit(*boite);
        boite->button(QMessageBox::Ok)->click();
    });
    attente.start();
    QTest::mouseClick(F.Calculer, Qt::LeftButton);
}

// The real modal box: it shows the message under the window's caption with
// one OK button, before the field is emptied, and the handler goes on once
// it is dismissed.
// Not the shared fixture, whose windows never show a box.
TEST(CalculBoite, RealMessageBoxIsModalAndReturns) {
    TForm1 f;
    ASSERT_TRUE(Montre(f));
    f.edLat->setText("90.0001");

    QString titre, texte, champPendant;
    int boutons = -1;
    bool modale = false;
    CalculeAvecBoite(f, [&](QMessageBox& Boite) {
        titre = Boite.windowTitle();
        texte = Boite.text();
        boutons = static_cast<int>(Boite.buttons().size());
        modale = Boite.isModal();
        champPendant = f.edLat->text();
    });

    EXPECT_EQ(titre, "Solmarin");
    EXPECT_EQ(texte, kHorsLimites);
    EXPECT_EQ(boutons, 1);
    EXPECT_TRUE(modale);
    EXPECT_EQ(champPendant, "90.0001");
    EXPECT_EQ(f.edLat->text(), "");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The message box and the menus (the chart's, a field's) are windows of
// their own, which Qt gives the application's font: they must be drawn in
// the window's face and size instead, also after the window's font changes. The application's font
// is set to another face here, as a desktop whose default face is not the
// window's.
TEST(CalculBoite, MessageBoxAndMenusTakeTheWindowsFont) {
    const QFont depart = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 15));
    TForm1 f;
    ASSERT_TRUE(Montre(f));
    // "ok", or the font the element asks for instead of the window's.
    const auto memeFace = [&f](const QWidget* Element) -> std::string {
        if (Element == nullptr) return "absent";
        const QFont& voulue = f.font();
        const QFont police = Element->font();
        if (police.families() == voulue.families() && police.pixelSize() == voulue.pixelSize() &&
            QFontInfo(police).family() == QFontInfo(voulue).family())
            return "ok";
        return police.toString().toStdString();
    };
    std::string texte, bouton;
    f.edLat->setText("90.0001");
    CalculeAvecBoite(f, [&](QMessageBox& Boite) {
        texte = memeFace(Boite.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
        bouton = memeFace(Boite.button(QMessageBox::Ok));
    });
    EXPECT_EQ(texte, "ok");
    EXPECT_EQ(bouton, "ok");
    // Each menu as Qt prepares it before it first shows.
    f.Graph->Menu()->ensurePolished();
    EXPECT_EQ(memeFace(f.Graph->Menu()), "ok");
    const std::unique_ptr<QMenu> menuChamp(f.edLat->createStandardContextMenu());
    menuChamp->ensurePolished();
    EXPECT_EQ(memeFace(menuChamp.get()), "ok");

    QFont plusPetite = f.font();
    plusPetite.setPixelSize(f.font().pixelSize() - 2);
    f.setFont(plusPetite);
    EXPECT_EQ(memeFace(f.Graph->Menu()), "ok");
    QApplication::setFont(depart);
}

}  // namespace
}  // namespace solmarin
