#include "app/Accessibilite.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

#include "app/Annonceur.h"
#include "app/ImageGraph.h"
#include "app/TextesParles.h"
#include "app/VersionsQt.h"
#include "solar/Latitude.h"

namespace solmarin {

namespace {

// "Lever du soleil :" is announced "Lever du soleil".
QString SansDeuxPoints(const QString& Texte) {
    QString nom = Texte;
    if (nom.endsWith(QLatin1Char(':'))) nom.chop(1);
    return nom.trimmed();
}

void NommeSelonLabel(QLabel* Label, QWidget* Champ) {
    Label->setBuddy(Champ);
    Champ->setAccessibleName(SansDeuxPoints(Label->text()));
}

long double DegresDuCurseur(const QSlider& Curseur) {
    return DegresDePosition(Curseur.value());
}

// What screen readers speak for the slider's value, "45.5" (TexteValeurCurseur).
// Orca 43 makes that text itself from the value and its step; Orca 48 and 51
// read it from the valuetext attribute, which Qt 6.8 and later ask for
// (app/VersionsQt.h), whatever Qt the program was built against.
class ValeurParlee : public InterfaceAttributs {
  public:
    explicit ValeurParlee(const QSlider* Curseur) : curseur_(Curseur) {}

    QList<Attribut> attributeKeys() const override { return {Attribut::Textes}; }
    QVariant attributeValue(Attribut Cle) const override {
        if (Cle != Attribut::Textes) return {};
        QHash<QString, QString> textes;
        textes.insert(QStringLiteral("valuetext"), TexteValeurCurseur(DegresDuCurseur(*curseur_)));
        return QVariant::fromValue(textes);
    }

    // This side of the slider's interface, when the running Qt asks for its attributes.
    void* Interface(QAccessible::InterfaceType Type) {
        if (!DemandeAttributs(Type)) return nullptr;
        return static_cast<InterfaceAttributs*>(this);
    }

  private:
    const QSlider* curseur_;
};

// The latitude slider speaks degrees, not its half-degree steps: its value
// runs from -90 to 90 by 0.5 and reads "48,5° nord".
class CurseurAccessible : public QAccessibleWidget,
                          public QAccessibleValueInterface,
                          public ValeurParlee {
  public:
    explicit CurseurAccessible(QSlider* Curseur)
        : QAccessibleWidget(Curseur, QAccessible::Slider), ValeurParlee(Curseur) {}

    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        if (void* attributs = ValeurParlee::Interface(Type)) return attributs;
        return QAccessibleWidget::interface_cast(Type);
    }

    QString text(QAccessible::Text Quoi) const override {
        if (Quoi == QAccessible::Value) return TexteLatitudeParlee(Degres());
        return QAccessibleWidget::text(Quoi);
    }

    QVariant currentValue() const override { return static_cast<double>(Degres()); }
    void setCurrentValue(const QVariant& Valeur) override {
        curseur()->setValue(PositionDeDegres(Valeur.toDouble()));
    }
    QVariant maximumValue() const override { return EnDouble(curseur()->maximum()); }
    QVariant minimumValue() const override { return EnDouble(curseur()->minimum()); }
    QVariant minimumStepSize() const override { return EnDouble(curseur()->singleStep()); }

  private:
    QSlider* curseur() const { return static_cast<QSlider*>(widget()); }
    long double Degres() const { return DegresDuCurseur(*curseur()); }
    // A slider position as the degrees an assistive technology handles.
    static double EnDouble(int Position) { return static_cast<double>(DegresDePosition(Position)); }
};

// The chart is a picture whose description says what it shows: how to use
// it before the first plot, then the year, its extremes and the chosen day.
class GraphAccessible : public QAccessibleWidget {
  public:
    explicit GraphAccessible(ImageGraph* Graph) : QAccessibleWidget(Graph, QAccessible::Graphic) {}

    QString text(QAccessible::Text Quoi) const override {
        if (Quoi == QAccessible::Description)
            return static_cast<const ImageGraph*>(widget())->Description();
        return QAccessibleWidget::text(Quoi);
    }
};

// The hidden notification: its name is the text to speak.
class AnnonceAccessible : public QAccessibleWidget {
  public:
    explicit AnnonceAccessible(Annonceur* A) : QAccessibleWidget(A, QAccessible::Notification) {}

    QString text(QAccessible::Text Quoi) const override {
        if (Quoi == QAccessible::Name) return static_cast<const Annonceur*>(widget())->Texte();
        return QAccessibleWidget::text(Quoi);
    }
};

// The latitude sliders the window handed over (NommeControles). A slider
// that is gone leaves a null entry, never a dangling one.
std::vector<QPointer<QSlider>>& CurseursDeLatitude() {
    static std::vector<QPointer<QSlider>> curseurs;
    return curseurs;
}

bool EstCurseurDeLatitude(const QObject* Objet) {
    std::vector<QPointer<QSlider>>& curseurs = CurseursDeLatitude();
    std::erase_if(curseurs, [](const QPointer<QSlider>& c) { return c.isNull(); });
    return std::any_of(curseurs.begin(), curseurs.end(),
                       [Objet](const QPointer<QSlider>& c) { return c.data() == Objet; });
}

QAccessibleInterface* Fabrique(const QString& Classe, QObject* Objet) {
    // A window made from a plain QWidget (the main window) is a frame titled
    // with its title, not a bare filler. Dialogs and other windows of Qt's own
    // classes are answered before their class chain reaches QWidget.
    if (Classe == QLatin1String("QWidget") && static_cast<QWidget*>(Objet)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget*>(Objet), QAccessible::Window);
    if (Classe == QLatin1String(ImageGraph::staticMetaObject.className()))
        return new GraphAccessible(static_cast<ImageGraph*>(Objet));
    if (Classe == QLatin1String(Annonceur::staticMetaObject.className()))
        return new AnnonceAccessible(static_cast<Annonceur*>(Objet));
    if (Classe == QLatin1String("QSlider") && EstCurseurDeLatitude(Objet))
        return new CurseurAccessible(static_cast<QSlider*>(Objet));
    return nullptr;
}

}  // namespace

void InstalleAccessibilite() {
    static const bool installe = [] {
        QAccessible::installFactory(&Fabrique);
        return true;
    }();
    (void)installe;
}

void NommeControles(const ControlesANommer& c) {
    // Before its name is set: that may make its accessible interface.
    CurseursDeLatitude().emplace_back(c.Curseur);
    for (const auto& [label, champ] : c.ChampsEtLabels)
        NommeSelonLabel(label, champ);
    c.Latitude->setAccessibleDescription(
        QStringLiteral("En degrés décimaux, positive au nord, avec un point : xx.xx"));
    c.Date->setAccessibleDescription(QStringLiteral("Jour, mois et année : jj/mm/aaaa"));

    c.Bouton->setAccessibleName(c.Bouton->text());
    c.Bouton->setAccessibleDescription(
        QStringLiteral("Calcule le lever, le zénith et le coucher du soleil et la durée du "
                       "jour, et trace le graphique de l'année"));

    c.Curseur->setAccessibleName(QStringLiteral("Latitude (curseur)"));
    c.Curseur->setAccessibleDescription(
        QStringLiteral("Un cran vaut un demi-degré de latitude ; le nord est en haut. "
                       "Chaque mouvement refait le calcul."));

    c.Graph->setAccessibleName(QStringLiteral("Graphique jour et nuit"));

    // The arrow leads the eye from the latitude field to the slider; it is
    // named after what it points to.
    c.Fleche->setAccessibleName(QStringLiteral("Flèche vers le curseur de latitude"));
}

}  // namespace solmarin
