// The names a screen reader reads, on the window as it is made: not the
// shared fixture, whose window is open and active.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/ImageGraph.h"
#include "app/TForm1.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

// What a screen reader announces, read through Qt's accessibility interface.
QString Annonce(QWidget* w, QAccessible::Text Quoi) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i != nullptr ? i->text(Quoi) : QString();
}

TEST(Accessibilite, EveryControlHasItsFrenchName) {
    TForm1 f;
    struct Cas {
        QWidget* Controle;
        const char* Nom;
        QLabel* Etiquette;  // the label the field stands beside, if any
    };
    const Cas cas[] = {
        {f.edLat, "Latitude", f.Label1},
        {f.edDat, "Date", f.Label3},
        {f.edLS, "Lever du soleil", f.Label5},
        {f.edZS, "Zénith du soleil", f.Label6},
        {f.edCS, "Coucher du soleil", f.Label7},
        {f.edDJ, "Durée du jour", f.Label2},
        {f.Calculer, "Calculer", nullptr},
        {f.CurLat, "Latitude (curseur)", nullptr},
        {f.Graph, "Graphique jour et nuit", nullptr},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Annonce(c.Controle, QAccessible::Name), QString::fromUtf8(c.Nom)) << c.Nom;
        if (c.Etiquette == nullptr) continue;
        // The label is tied to its field, so a screen reader can relate them.
        EXPECT_EQ(c.Etiquette->buddy(), c.Controle) << c.Nom;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c.Controle);
        ASSERT_NE(i, nullptr);
        bool etiquetee = false;
        for (const auto& [autre, relation] : i->relations(QAccessible::Label))
            etiquetee = etiquetee || autre->object() == c.Etiquette;
        EXPECT_TRUE(etiquetee) << c.Nom;
    }

    // Every control Tab reaches is named.
    QWidget* w = f.edLat;
    do {
        if (w->focusPolicy() & Qt::TabFocus) {
            EXPECT_FALSE(Annonce(w, QAccessible::Name).isEmpty()) << w->metaObject()->className();
        }
        w = w->nextInFocusChain();
    } while (w != f.edLat);
}

TEST(Accessibilite, ChartDescriptionSaysWhatItShows) {
    TForm1 f;
    const QString description = Annonce(f.Graph, QAccessible::Description);
    for (const char* mot : {"nuit", "jour", "bleu marine", "jaune", "rouge", "minuit", "année"})
        EXPECT_TRUE(description.contains(QString::fromUtf8(mot))) << mot;
}

}  // namespace
}  // namespace solmarin
