// Qt's own texts in French whatever the locale, from Qt's translations
// folder, and the program as before, silently, where the file is missing.
// Not the shared fixture: each case installs Qt's translation itself, and
// the last one compares windows made before and after.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include "app/Demarrage.h"
#include "app/TForm1.h"
#include "tests/FenetreEnTest.h"

namespace solmarin {
namespace {

// The items of a field's context menu as they read, without the mnemonic's
// "&" and the keys shown after a tab.
QStringList MenuDuChamp(bool LectureSeule) {
    QLineEdit champ;
    champ.setReadOnly(LectureSeule);
    const std::unique_ptr<QMenu> menu(champ.createStandardContextMenu());
    QStringList textes;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) textes << a->text().section(u'\t', 0, 0).remove(u'&');
    return textes;
}

QString TexteBoutonOk() {
    QMessageBox boite(QMessageBox::NoIcon, QStringLiteral("Solmarin"),
                      QStringLiteral("Date erronée"), QMessageBox::Ok);
    return boite.button(QMessageBox::Ok)->text();
}

bool TraductionInstallee() {
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                         QStringLiteral("/qtbase_fr.qm"));
}

// Messages Qt writes while one lives.
class Messages {
  public:
    Messages() {
        recus_().clear();
        avant_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { recus_() << m; });
    }
    ~Messages() { qInstallMessageHandler(avant_); }
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;
    static QStringList& recus_() {
        static QStringList liste;
        return liste;
    }

  private:
    QtMessageHandler avant_ = nullptr;
};

// French under an English locale too: the file is chosen by name.
TEST(TraductionQt, FieldsMenusAndTheMessageBoxInFrench) {
    if (!TraductionInstallee())
        GTEST_SKIP() << "qtbase_fr.qm is not installed (qt6-translations-l10n)";
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTranslator* traducteur = TraduitQtEnFrancais(*qApp);
    ASSERT_NE(traducteur, nullptr);
    EXPECT_EQ(MenuDuChamp(false), QStringList({"Annuler", "Rétablir", "Couper", "Copier", "Coller",
                                               "Supprimer", "Tout sélectionner"}));
    EXPECT_EQ(MenuDuChamp(true), QStringList({"Copier", "Tout sélectionner"}));
    EXPECT_EQ(TexteBoutonOk(), QStringLiteral("OK"));
    QCoreApplication::removeTranslator(traducteur);
    delete traducteur;
    EXPECT_EQ(MenuDuChamp(false).constFirst(), QStringLiteral("Undo"));
}

TEST(TraductionQt, MissingFileLeavesQtsEnglishWithNoMessage) {
    const QTemporaryDir vide;
    ASSERT_TRUE(vide.isValid());
    const Messages messages;
    EXPECT_EQ(TraduitQtEnFrancais(*qApp, vide.path()), nullptr);
    EXPECT_EQ(TraduitQtEnFrancais(*qApp, vide.path() + QStringLiteral("/absent")), nullptr);
    EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
    EXPECT_EQ(MenuDuChamp(false),
              QStringList({"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"}));
    TForm1 f;
    ASSERT_TRUE(Montre(f));
    EXPECT_TRUE(Messages::recus_().isEmpty()) << Messages::recus_().join(u'\n').toStdString();
}

// Nothing the window shows by default is Qt's own text: the same pixels
// with the translation as without.
TEST(TraductionQt, WindowLooksTheSame) {
    if (!TraductionInstallee())
        GTEST_SKIP() << "qtbase_fr.qm is not installed (qt6-translations-l10n)";
    TForm1 anglais;
    ASSERT_TRUE(Montre(anglais));
    const QImage avant = anglais.grab().toImage();
    ASSERT_NE(TraduitQtEnFrancais(*qApp), nullptr);
    TForm1 francais;
    ASSERT_TRUE(Montre(francais));
    EXPECT_EQ(francais.grab().toImage(), avant);
}

}  // namespace
}  // namespace solmarin
