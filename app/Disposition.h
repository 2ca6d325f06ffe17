// Where the window and its controls lie, in points: the one place for the
// window, its tests and the system tests' scripts, which read these numbers
// from the file the build writes (tools/disposition.cpp).
#pragma once

namespace solmarin::Disposition {

struct Place {
    int X, Y, Largeur, Hauteur;
};

// The window: a fixed size, first placed at this point of the screen.
inline constexpr int LargeurFenetre = 441;
inline constexpr int HauteurFenetre = 419;
inline constexpr int XFenetre = 327;
inline constexpr int YFenetre = 194;

// The edits' common size.
inline constexpr int LargeurEdit = 82;
inline constexpr int HauteurEdit = 25;

inline constexpr Place Label1{53, 16, 53, 16};    // "Latitude :"
inline constexpr Place Label2{224, 115, 84, 16};  // "Durée du jour :"
inline constexpr Place Label3{61, 48, 34, 16};    // "Date :"
inline constexpr Place Label4{46, 62, 69, 16};    // "(jj/mm/aaaa)"
inline constexpr Place Label5{224, 20, 86, 16};   // "Lever du soleil :"
inline constexpr Place Label6{222, 52, 91, 16};   // "Zénith du soleil :"
inline constexpr Place Label7{222, 84, 101, 16};  // "Coucher du soleil :"
inline constexpr Place Label8{59, 30, 40, 16};    // "(xx.xx°)"
inline constexpr Place EdLat{114, 16, LargeurEdit, HauteurEdit};
inline constexpr Place EdDat{114, 48, LargeurEdit, HauteurEdit};
inline constexpr Place EdLS{344, 16, LargeurEdit, HauteurEdit};
inline constexpr Place EdZS{344, 48, LargeurEdit, HauteurEdit};
inline constexpr Place EdCS{344, 80, LargeurEdit, HauteurEdit};
inline constexpr Place EdDJ{344, 112, LargeurEdit, HauteurEdit};
inline constexpr Place Calculer{41, 88, 78, 30};
inline constexpr Place Image1{16, 25, 32, 26};  // the arrow
// Half of the slider lies beyond the window's left edge.
inline constexpr Place CurLat{-24, 48, 48, 360};
// The chart's top left corner; its size is the bitmap's (Geometrie).
inline constexpr int XGraph = 41;
inline constexpr int YGraph = 144;

}  // namespace solmarin::Disposition
