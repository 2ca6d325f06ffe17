// What differs between the versions of Qt the program may run with, and
// nowhere else. A package built against one Qt installs wherever its
// dependencies allow, on a newer Qt too (Debian 12's on Debian 13 and
// testing), so each difference is decided by the Qt the program runs with,
// never by the headers it was built against alone.
#pragma once

#include <QAccessible>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStyleHints>
#include <QVariant>
#include <QVersionNumber>
#include <cstring>
#include <memory>

namespace solmarin {

// The Qt the program runs with is Majeure.Mineure or later.
inline bool QtEnCoursAuMoins(int Majeure, int Mineure) {
    static const QVersionNumber enCours = QLibraryInfo::version();
    return enCours >= QVersionNumber(Majeure, Mineure);
}

// Qt 6.6 tells a widget that its window's scale changed by
// QEvent::DevicePixelRatioChange; an older Qt never sends it, and a new scale
// is then seen through the window's screenChanged signal and the screen's
// dots-per-inch signals (app/SuiviBureau.cpp follows all of them). The
// event's number is part of Qt 6's binary interface, so a build against Qt
// 6.4 knows it too. Measured with Debian 12's package (Qt 6.4.2) on Qt 6.8.2
// under gnome-shell 48 and Qt 6.11.2 under gnome-shell 50: the picks at 1.5
// land on the day under the pointer at every device column.
inline bool EstRapportPixels(const QEvent& Evenement) {
    constexpr int rapportPixels = 222;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    static_assert(rapportPixels == QEvent::DevicePixelRatioChange);
#endif
    return static_cast<int>(Evenement.type()) == rapportPixels;
}

// Qt 6.5 tells of the desktop's new colour scheme (QStyleHints's
// colorSchemeChanged), which the palette may follow only later. The signal is
// found by its name in the running Qt, so that a build against Qt 6.4 hears it
// too: Recepteur's slot of signature Slot, without arguments, follows it. The
// connection is invalid where the running Qt has no such signal (6.4).
// Measured with tests/test_palette.cpp on Qt 6.4.2, 6.8.2 and 6.11.2.
inline QMetaObject::Connection SuitSchemeDeCouleurs(QObject* Recepteur, const char* Slot) {
    QStyleHints* indices = QGuiApplication::styleHints();
    const QMetaObject* source = indices->metaObject();
    const int signal = source->indexOfSignal("colorSchemeChanged(Qt::ColorScheme)");
    const int slot = Recepteur->metaObject()->indexOfSlot(Slot);
    if (signal < 0 || slot < 0) return {};
    // By the methods' indices in the running Qt's and the receiver's tables.
    return QMetaObject::connect(indices, signal, Recepteur, slot);
}

// Qt 6.8 asks each accessible interface for its attributes and hands them to
// the screen reader: Orca 48 and 51 speak a slider's "valuetext" attribute,
// and without one round the value to a whole number (48.5 is spoken "48").
// Orca 43 (Debian 12) formats the value itself with the decimals of the
// slider's step. Qt 6.4's headers have no attributes interface; since a
// Qt 6.8 or later that asks for one calls it through its binary interface,
// InterfaceAttributs is declared here with that interface's virtual functions
// in its order (QAccessibleAttributesInterface: destructor, attributeKeys,
// attributeValue), with the attribute of custom texts (0), so that every
// build answers a Qt that asks. tests/test_annonce.cpp calls it through Qt's
// own class where the headers have it. Measured with Orca 48.1 on Qt 6.8.2
// and Orca 51.1 on Qt 6.11.2: Debian 12's package and Debian 13's speak one
// step up from 45 as "45.5"; Debian 12's built without this answer, "46".
enum class Attribut : int { Textes = 0 };  // a QHash<QString, QString> of custom texts
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
static_assert(static_cast<int>(Attribut::Textes) ==
              static_cast<int>(QAccessible::Attribute::Custom));
#endif

class InterfaceAttributs {
  public:
    virtual ~InterfaceAttributs() = default;
    virtual QList<Attribut> attributeKeys() const = 0;
    virtual QVariant attributeValue(Attribut Cle) const = 0;

    InterfaceAttributs() = default;
    InterfaceAttributs(const InterfaceAttributs&) = delete;
    InterfaceAttributs& operator=(const InterfaceAttributs&) = delete;
};

// The Qt the program runs with asks for attributes (6.8 and later).
inline bool QtDemandeAttributs() {
    return QtEnCoursAuMoins(6, 8);
}

// Type, given to an interface's interface_cast, asks for its attributes: Qt
// 6.8's AttributesInterface, 9, which Qt 6.4's list of types stops short of.
// Its bytes are read as they came: to a build against Qt 6.4, 9 lies outside
// the enumeration, which a conversion of its value would not allow for.
inline bool DemandeAttributs(QAccessible::InterfaceType Type) {
    constexpr int attributs = 9;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    static_assert(attributs == QAccessible::AttributesInterface);
#endif
    static_assert(sizeof(Type) == sizeof(int));
    int valeur = 0;
    std::memcpy(&valeur, &Type, sizeof valeur);
    return valeur == attributs && QtDemandeAttributs();
}

// Qt 6.8 has an announcement event that screen readers speak wherever the
// focus is (QAccessibleAnnouncementEvent, spoken by Orca 48 and 51). Its
// message is a member the bridge reads directly, which only the class itself
// lays out; a build against an older Qt, or a run on one, publishes the text
// as a hidden notification object that shows itself instead, which Orca 43,
// 48 and 51 all speak (Annonceur); measured with Debian 12's package on Qt
// 6.8.2 with Orca 48.1 and on Qt 6.11.2 with Orca 51.1. This is the
// announcement of Texte by Objet, or null where there is none.
inline std::unique_ptr<QAccessibleEvent> EvenementAnnonce(QObject* Objet, const QString& Texte) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (QtEnCoursAuMoins(6, 8)) return std::make_unique<QAccessibleAnnouncementEvent>(Objet, Texte);
#else
    (void)Objet;
    (void)Texte;
#endif
    return nullptr;
}

// Qt 6.11 behaves as 6.8 in every difference the program depends on: the
// window read as a frame, the announcement event, the slider's valuetext, the
// pointer and drags on xcb, and the GTK theme's palette followed while running
// (light to dark and back). Nothing is decided for it here.

}  // namespace solmarin
