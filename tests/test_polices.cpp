// The window on a system whose only sans-serif face is DejaVu Sans, as on a
// minimal Debian 12 install: runs with FONTCONFIG_FILE naming
// polices-dejavu.conf. DejaVu is wider than the face the layout was made
// for, so at 12 pixels some texts would be cut.
// The window is measured as it is made, unshown: not the shared fixture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

// Texts that do not fit their places in the window when drawn with Police.
// A label shows its text in its whole rectangle; a button and a line edit
// keep their frame, and a line edit 2 more pixels on each side of its text.
std::vector<std::string> Coupes(TForm1& f, const QFont& Police) {
    const QFontMetrics m(Police);
    std::vector<std::string> coupes;
    const auto verifie = [&](const QString& Texte, int Largeur, int Hauteur) {
        if (m.horizontalAdvance(Texte) > Largeur || m.height() > Hauteur)
            coupes.push_back(Texte.toStdString() + " (" +
                             std::to_string(m.horizontalAdvance(Texte)) + " px for " +
                             std::to_string(Largeur) + ")");
    };
    for (QLabel* l :
         {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6, f.Label7, f.Label8})
        verifie(l->text(), l->width(), l->height());
    const int cadre = f.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    verifie(f.Calculer->text(), f.Calculer->width() - 2 * cadre, f.Calculer->height());
    const auto dansEdit = [&](const QString& Texte, int Largeur) {
        verifie(Texte, Largeur - 2 * cadre - 2 * 2, f.edDJ->height());
    };
    dansEdit(QStringLiteral("00:00:00"), 80);
    dansEdit(QStringLiteral("Minuit"), 80);
    dansEdit(QStringLiteral("Jour permanent"), 110);
    dansEdit(QStringLiteral("Nuit permanente"), 110);
    return coupes;
}

TEST(PolicesDejaVu, EveryTextFitsItsPlace) {
    TForm1 f;
    const QFontInfo face(f.font());
    ASSERT_EQ(face.family(), "DejaVu Sans") << "run with FONTCONFIG_FILE=polices-dejavu.conf";

    // As the window asks for it, the face cuts texts: the test would show
    // nothing if DejaVu happened to fit at 12 pixels.
    QFont douze = f.font();
    douze.setPixelSize(12);
    EXPECT_FALSE(Coupes(f, douze).empty());

    // The window's own font fits everything, at the largest size that does.
    const std::vector<std::string> coupes = Coupes(f, f.font());
    std::string liste;
    for (const std::string& c : coupes)
        liste += "\n  " + c;
    EXPECT_TRUE(coupes.empty()) << "cut at " << face.pixelSize() << " px:" << liste;
    EXPECT_LT(f.font().pixelSize(), 12);
    QFont plusGrande = f.font();
    plusGrande.setPixelSize(f.font().pixelSize() + 1);
    EXPECT_FALSE(Coupes(f, plusGrande).empty())
        << "a pixel size of " << plusGrande.pixelSize() << " would fit too";

    // Every control uses it, the hints included.
    for (QWidget* w : {static_cast<QWidget*>(f.Label1), static_cast<QWidget*>(f.Label4),
                       static_cast<QWidget*>(f.Label8), static_cast<QWidget*>(f.Calculer),
                       static_cast<QWidget*>(f.edDJ)})
        EXPECT_EQ(w->font().pixelSize(), f.font().pixelSize()) << w->objectName().toStdString();
}

// The desktop's font changes while the window is open. The fit runs again
// from the window's own font each time: a bold desktop font shrinks it
// further, and the desktop's font back gives the size the window started
// with, not the bold one's. A font of another face and size changes nothing.
TEST(PolicesDejaVu, FitFollowsTheDesktopsFontWhileRunning) {
    const QFont bureau = QApplication::font();
    TForm1 f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QFont depart = f.font();
    QFont gras = bureau;
    gras.setBold(true);
    struct Cas {
        const char* Nom;
        QFont Police;
        bool Gras;
    };
    const Cas cas[] = {
        {"bold", gras, true},
        {"the desktop's own again", bureau, false},
        {"another face and size", QFont(QStringLiteral("DejaVu Serif"), 15), false},
    };
    for (const Cas& c : cas) {
        ASSERT_TRUE(ChangeLeBureau(f, [&] { QApplication::setFont(c.Police); })) << c.Nom;
        EXPECT_EQ(f.font().bold(), c.Gras) << c.Nom;
        EXPECT_EQ(QFontInfo(f.font()).family(), "DejaVu Sans") << c.Nom;
        const std::vector<std::string> coupes = Coupes(f, f.font());
        EXPECT_TRUE(coupes.empty()) << c.Nom << ": " << coupes.front();
        QFont plusGrande = f.font();
        plusGrande.setPixelSize(f.font().pixelSize() + 1);
        EXPECT_FALSE(Coupes(f, plusGrande).empty())
            << c.Nom << ": a pixel size of " << plusGrande.pixelSize() << " would fit too";
        EXPECT_EQ(f.Label7->font(), f.font()) << c.Nom;
        if (!c.Gras) {
            EXPECT_EQ(f.font(), depart) << c.Nom << ": " << f.font().toString().toStdString()
                                        << " instead of " << depart.toString().toStdString();
        }
        std::printf("desktop font %-24s window font %d px%s\n", c.Nom, f.font().pixelSize(),
                    f.font().bold() ? " bold" : "");
    }
    QApplication::setFont(bureau);
}

// The polar words, shown for real in the widened field, are whole: the line
// edit does not scroll them.
TEST(PolicesDejaVu, PolarWordsAreShownWhole) {
    TForm1 f;
    RefuseLesMessages(f);
    struct Cas {
        const char* Date;
        const char* Mot;
    };
    for (const Cas& c :
         {Cas{"21/06/2024", "Jour permanent"}, Cas{"21/12/2024", "Nuit permanente"}}) {
        Calcule(f, QStringLiteral("80"), QString::fromUtf8(c.Date));
        ASSERT_EQ(f.edDJ->text(), QString::fromUtf8(c.Mot));
        const int cadre = f.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        EXPECT_LE(f.edDJ->fontMetrics().horizontalAdvance(f.edDJ->text()),
                  f.edDJ->width() - 2 * cadre - 4)
            << c.Mot;
    }
}

}  // namespace
}  // namespace solmarin
