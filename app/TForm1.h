// The one window of the program: the latitude and date inputs, the four
// result fields, the latitude slider and the day/night chart.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace solmarin {

class ImageGraph;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // Controls, in their creation (and stacking) order.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* edLat;
    QLineEdit* edDJ;
    QLineEdit* edDat;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLineEdit* edLS;
    QLineEdit* edZS;
    QLineEdit* edCS;
    QPushButton* Calculer;
    ImageGraph* Graph;
    QLabel* Label4;
    QLabel* Label8;
    QSlider* CurLat;
    QLabel* Image1;

    // State, all zero when the window is created.
    long double Latitude = 0;                        // accepted latitude, radians
    double DateCalc = 0;                             // day serial of the last accepted date
    long double Lever = 0, Zenith = 0, Coucher = 0;  // fractions of the shown day
    long double Hauteur = 0, Azimut = 0;             // sun at the computed moment, radians
    char SepDecimal = 0;                             // decimal separator in force before FormCreate
    int32_t GaucheDJ = 0;                            // laid-out left position of edDJ

    void FormCreate();
    void FormClose();
    void DessineCadre();

  protected:
    void closeEvent(QCloseEvent* Evenement) override;

  private:
    void CreeControles();

    std::string localeNumeriqueAvant_;  // LC_NUMERIC as it was, restored on close
    bool separateurChange_ = false;
};

}  // namespace solmarin
