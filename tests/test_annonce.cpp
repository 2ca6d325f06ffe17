// What screen readers get: the results spoken after each calculation,
// selection and slider step (once per burst), the slider's value in degrees,
// the chart's text alternative, and the roles and names of the window.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "app/Annonceur.h"
#include "app/ImageGraph.h"
#include "app/TForm1.h"
#include "app/TextesParles.h"
#include "app/VersionsQt.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

QAccessibleInterface* Interface(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

// Records what the window's notification publishes.
class Ecoute {
  public:
    explicit Ecoute(TForm1& Fenetre) {
        QObject::connect(Fenetre.Annonceur, &Annonceur::Publiee, &contexte_,
                         [this](const QString& Texte) { Annonces.push_back(Texte); });
    }
    std::vector<QString> Annonces;  // texts published, in order

  private:
    QObject contexte_;
};

class Annonces : public FenetreEnTest {
  protected:
    // Waits for the notification's next publication (the bound only guards
    // against hanging) and checks that nothing else is left waiting.
    void Attend() {
        QSignalSpy publiee(f().Annonceur, &Annonceur::Publiee);
        EXPECT_TRUE(publiee.wait(30000)) << "nothing published";
        EXPECT_FALSE(f().Annonceur->EnAttente());
        EXPECT_EQ(publiee.count(), 1);
    }
};

TEST_F(Annonces, EachCalculationIsSpokenOnce) {
    Ecoute e(f());
    Calcule(f(), "45", "21/06/2024");
    EXPECT_TRUE(e.Annonces.empty()) << "spoken before the quiet time";
    Attend();
    EXPECT_EQ(e.Annonces, std::vector<QString>{"21/06/2024 : Lever 04:12:50, Zénith 12:01:26, "
                                               "Coucher 19:50:01, Durée du jour 15:37:10"});

    // The polar words, as the fields show them.
    struct Cas {
        const char* Date;
        const char* Dit;
    };
    for (const Cas& c : {Cas{"21/06/2024", "21/06/2024 : Jour permanent"},
                         Cas{"21/12/2024", "21/12/2024 : Nuit permanente"}}) {
        e.Annonces.clear();
        Calcule(f(), "80", c.Date);
        Attend();
        EXPECT_EQ(e.Annonces, std::vector<QString>{QString::fromUtf8(c.Dit)});
    }

    // A rejected calculation speaks nothing (the message box speaks for itself).
    e.Annonces.clear();
    Calcule(f(), "45", "31/02/2011");
    EXPECT_FALSE(f().Annonceur->EnAttente());
    EXPECT_TRUE(e.Annonces.empty());
}

// This build announces on the Qt it runs with: its headers and that Qt both
// have announcements (app/VersionsQt.h).
bool Annonce68() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return QLibraryInfo::version() >= QVersionNumber(6, 8);
#else
    return false;
#endif
}

// The text an event hands over: an announcement's message, or the name of
// the object whose name changes or which shows itself.
QString TexteRemis(QAccessibleEvent& e) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (e.type() == QAccessible::Announcement)
        return static_cast<QAccessibleAnnouncementEvent&>(e).message();
#endif
    return e.accessibleInterface()->text(QAccessible::Name);
}

// What reaches the screen reader for one text: with Qt 6.8 an announcement of
// the window carrying the text; before, and after a value the focused control
// speaks on every Qt, the hidden notification, named with the text, changing
// its name and showing itself.
TEST_F(Annonces, ReachScreenReadersAsThisQtSpeaksThem) {
    using Evenements = std::vector<std::pair<QAccessible::Event, QObject*>>;
    const Evenements notification{{QAccessible::NameChanged, f().Annonceur},
                                  {QAccessible::ObjectShow, f().Annonceur}};
    // QAccessible::Announcement, which Qt 6.4's headers do not name.
    const auto annonce = static_cast<QAccessible::Event>(0x80D0);
    struct Cas {
        Annonceur::Suite Apres;
        Evenements Attendus;
    };
    const Cas cas[] = {
        {Annonceur::Suite::Seul, Annonce68() ? Evenements{{annonce, f_.get()}} : notification},
        {Annonceur::Suite::ApresValeur, notification},
    };
    for (const Cas& c : cas) {
        f().Annonceur->Dit(QStringLiteral("21/06/2024 : Jour permanent"), c.Apres);
        const auto evenements = EvenementsDePublication(*f().Annonceur);
        ASSERT_EQ(evenements.size(), c.Attendus.size());
        for (size_t i = 0; i < evenements.size(); ++i) {
            QAccessibleEvent& e = *evenements[i];
            EXPECT_EQ(e.type(), c.Attendus[i].first) << i;
            EXPECT_EQ(e.object(), c.Attendus[i].second) << i;
            EXPECT_EQ(TexteRemis(e), "21/06/2024 : Jour permanent") << i;
        }
    }
    EXPECT_FALSE(f().Annonceur->isVisible());
}

// A slider step with the slider focused is spoken after the value the
// screen reader speaks for the step; a typed latitude that moves the slider
// is not.
TEST_F(Annonces, OnlyAFocusedSliderStepFollowsAValue) {
    Calcule(f(), "45", "21/06/2024");
    Attend();
    EXPECT_EQ(f().Annonceur->Apres(), Annonceur::Suite::Seul);
    f().CurLat->setFocus();
    QTest::keyClick(f().CurLat, Qt::Key_Up);
    Attend();
    EXPECT_EQ(f().Annonceur->Apres(), Annonceur::Suite::ApresValeur);
    CalculeEnTapant(f(), "46", "21/06/2024");
    Attend();
    EXPECT_EQ(f().Annonceur->Apres(), Annonceur::Suite::Seul);
}

// A burst of slider steps, chart keys or drag moves speaks only its last state.
TEST_F(Annonces, BurstsSpeakOnlyTheLastState) {
    Calcule(f(), "45", "21/06/2024");
    Attend();
    Ecoute e(f());
    f().CurLat->setFocus();
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(f().CurLat, Qt::Key_Up);  // 45° to 60°
    Attend();
    ASSERT_EQ(e.Annonces.size(), 1u);
    EXPECT_EQ(f().edLat->text(), "60");
    EXPECT_TRUE(e.Annonces[0].startsWith("21/06/2024 : Lever " + f().edLS->text()))
        << e.Annonces[0].toStdString();

    e.Annonces.clear();
    f().Graph->setFocus();
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(f().Graph, Qt::Key_Right);
    Attend();
    ASSERT_EQ(e.Annonces.size(), 1u);
    EXPECT_EQ(e.Annonces[0],
              QStringLiteral("01/07/2024 : Lever %1, Zénith %2, Coucher %3, Durée du jour %4")
                  .arg(f().edLS->text(), f().edZS->text(), f().edCS->text(), f().edDJ->text()));
}

TEST(TexteLatitude, SpokenInDegreesNorthOrSouth) {
    struct Cas {
        long double Degres;
        const char* Texte;
    };
    const Cas cas[] = {{48.5L, "48,5° nord"},  {-33.5L, "33,5° sud"},    {0.0L, "0°"},
                       {-0.5L, "0,5° sud"},    {90.0L, "90° nord"},      {-90.0L, "90° sud"},
                       {45.3L, "45,3° nord"},  {89.999427L, "90° nord"}, {0.004L, "0°"},
                       {12.25L, "12,25° nord"}};
    for (const Cas& c : cas)
        EXPECT_EQ(TexteLatitudeParlee(c.Degres), QString::fromUtf8(c.Texte))
            << static_cast<double>(c.Degres);
}

// The slider's accessible value is the latitude in degrees.
TEST_F(Annonces, SliderValueInDegrees) {
    QAccessibleInterface* i = Interface(f().CurLat);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::Slider);
    QAccessibleValueInterface* v = i->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->minimumValue().toDouble(), -90.0);
    EXPECT_EQ(v->maximumValue().toDouble(), 90.0);
    EXPECT_EQ(v->minimumStepSize().toDouble(), 0.5);
    struct Cas {
        int Position;
        double Degres;
        const char* Texte;
    };
    for (const Cas& c : {Cas{97, 48.5, "48,5° nord"}, Cas{-67, -33.5, "33,5° sud"},
                         Cas{0, 0.0, "0°"}, Cas{180, 90.0, "90° nord"}}) {
        f().CurLat->setValue(c.Position);
        EXPECT_EQ(v->currentValue().toDouble(), c.Degres) << c.Position;
        EXPECT_EQ(i->text(QAccessible::Value), QString::fromUtf8(c.Texte)) << c.Position;
    }
    // An assistive technology that sets 45.5° puts the slider at step 91,
    // which writes 45.5 into edLat and calculates, as a slider move does.
    v->setCurrentValue(45.5);
    EXPECT_EQ(f().CurLat->value(), 91);
    EXPECT_EQ(f().edLat->text(), "45.5");
}

// What Orca speaks for the slider's value: the degrees with one decimal and a
// point. Orca 43 makes it from the value, with as many decimals as the step
// needs; Orca 48 reads it from the valuetext attribute, which Qt 6.8 gives.
// Both must come to the same text.
TEST_F(Annonces, SliderValueAsScreenReadersSpeakIt) {
    QAccessibleInterface* i = Interface(f().CurLat);
    ASSERT_NE(i, nullptr);
    QAccessibleValueInterface* v = i->valueInterface();
    ASSERT_NE(v, nullptr);
    const int decimales = static_cast<int>(std::ceil(-std::log10(v->minimumStepSize().toDouble())));
    struct Cas {
        int Position;
        const char* Texte;
    };
    for (const Cas& c : {Cas{91, "45.5"}, Cas{92, "46.0"}, Cas{-1, "-0.5"}, Cas{0, "0.0"},
                         Cas{-180, "-90.0"}, Cas{179, "89.5"}}) {
        f().CurLat->setValue(c.Position);
        EXPECT_EQ(TexteValeurCurseur(c.Position / 2.0L), c.Texte) << c.Position;
        EXPECT_EQ(QString::number(v->currentValue().toDouble(), 'f', decimales), c.Texte)
            << c.Position;
        // Asked for its attributes as Qt 6.8 and later ask, through Qt's own
        // class, as the bridge reads them: the slider's own declaration of
        // that interface (app/VersionsQt.h) must answer it.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        ASSERT_TRUE(QtDemandeAttributs());
        QAccessibleAttributesInterface* attributs = i->attributesInterface();
        ASSERT_NE(attributs, nullptr);
        EXPECT_EQ(attributs->attributeKeys(), QList{QAccessible::Attribute::Custom});
        using Attributs = QHash<QString, QString>;
        const auto valeurs = attributs->attributeValue(QAccessible::Attribute::Custom);
        ASSERT_TRUE(valeurs.canConvert<Attributs>());
        EXPECT_EQ(valeurs.value<Attributs>().value(QStringLiteral("valuetext")), c.Texte)
            << c.Position;
        EXPECT_FALSE(attributs->attributeValue(QAccessible::Attribute::Level).isValid());
#else
        // Qt 6.4 has no attributes to ask for (the Qt 6.8 that runs this
        // build asks, and tests built against it read them above).
        EXPECT_FALSE(QtDemandeAttributs());
#endif
    }
}

// The chart's description: how to use it, then the year and what it shows.
TEST_F(Annonces, ChartDescriptionFollowsThePlotAndTheSelection) {
    QAccessibleInterface* i = Interface(f().Graph);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::Graphic);
    const QString avant = i->text(QAccessible::Description);
    EXPECT_TRUE(avant.contains("appuyez sur Calculer")) << avant.toStdString();
    EXPECT_TRUE(avant.contains("Page précédente")) << avant.toStdString();

    Calcule(f(), "45", "21/06/2024");
    const QString an45 = i->text(QAccessible::Description);
    EXPECT_TRUE(an45.startsWith("Année 2024 à la latitude 45° nord. ")) << an45.toStdString();
    // At 45° N the longest day is about 21 June and the shortest about 21 December.
    static const QRegularExpression plusLong(
        "Jour le plus long : 2[012]/06/2024, 15:3\\d:\\d\\d de jour\\.");
    static const QRegularExpression plusCourt(
        "Jour le plus court : 2[012]/12/2024, 08:4\\d:\\d\\d de jour\\.");
    EXPECT_TRUE(an45.contains(plusLong)) << an45.toStdString();
    EXPECT_TRUE(an45.contains(plusCourt)) << an45.toStdString();
    EXPECT_TRUE(
        an45.contains("Jour choisi, marqué en rouge : 21/06/2024 : Lever 04:12:50, "
                      "Zénith 12:01:26, Coucher 19:50:01, Durée du jour 15:37:10."))
        << an45.toStdString();
    EXPECT_FALSE(an45.contains("permanent"));

    // A selection changes the chosen day.
    f().Graph->setFocus();
    QTest::keyClick(f().Graph, Qt::Key_Right);
    EXPECT_TRUE(i->text(QAccessible::Description)
                    .contains("Jour choisi, marqué en rouge : 22/06/2024 : Lever "));

    // At 80° N: spans of polar day and polar night instead of extremes, the
    // night across the turn of the year in two spans.
    Calcule(f(), "80", "21/06/2024");
    const QString an80 = i->text(QAccessible::Description);
    EXPECT_TRUE(an80.startsWith("Année 2024 à la latitude 80° nord. ")) << an80.toStdString();
    static const QRegularExpression jourPermanent(
        "Jour permanent du \\d\\d/04/2024 au \\d\\d/08/2024\\.");
    static const QRegularExpression nuitPermanente(
        "Nuit permanente du 01/01/2024 au \\d\\d/02/2024 et du \\d\\d/10/2024 au 31/12/2024\\.");
    EXPECT_TRUE(an80.contains(jourPermanent)) << an80.toStdString();
    EXPECT_TRUE(an80.contains(nuitPermanente)) << an80.toStdString();
    EXPECT_FALSE(an80.contains("plus long"));
    EXPECT_FALSE(an80.contains("plus court"));
    EXPECT_TRUE(an80.contains("Jour choisi, marqué en rouge : 21/06/2024 : Jour permanent."));
}

TEST_F(Annonces, WindowAndArrowAreNamed) {
    QAccessibleInterface* w = Interface(f_.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->role(), QAccessible::Window);
    EXPECT_EQ(w->text(QAccessible::Name), "Solmarin");
    QAccessibleInterface* fleche = Interface(f().Image1);
    ASSERT_NE(fleche, nullptr);
    EXPECT_FALSE(fleche->text(QAccessible::Name).isEmpty());
    // The notification is hidden and takes no focus.
    EXPECT_FALSE(f().Annonceur->isVisible());
    EXPECT_EQ(f().Annonceur->focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace solmarin
