// Host simulator for development and demos: plays the host program that
// measured the cornea. It writes "KERARAD.DAT", starts qorfit in the working
// folder and reads back what a host reads: "LDATEN.TXT", "LINSKONT.OK" and
// "LINSKONT.KON".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kepo::host {

// The values of one hand-over; every line of "KERARAD.DAT" is written.
struct HandOverRequest {
    double r1 = 7.80;                                   // line 1: central radius
    double r2 = 7.70;                                   // line 2: central radius
    std::array<double, 4> peripheral{8.05, 7.95, 8.10, 8.00};   // lines 3..6
    QString language = QStringLiteral("DEU");           // line 7
    double iris = 11.8;                                 // line 8
    int image = 1;                                      // line 9
    QString stage;                                      // line 10: keratoconus stage text
    double extra1 = -1.0;                               // line 11
    double axis = 0.0;                                  // line 15
    QString eye = QStringLiteral("R");                  // line 16
    std::array<double, 4> eccentricity{-11.0, -11.0, -11.0, -11.0};   // lines 17..20
    double toricity = -2.0;                             // line 21
    double extra2 = -1.0;                               // line 22
    QString stored = QStringLiteral("X");               // line 23: stored fitting string
    QString commission;                                 // line 24, written as UTF-8
    QString birthDate = QStringLiteral("01011970");     // line 25
    QString fittingDate;                                // line 26 (empty: today, ddMMyyyy)
    QString fittingTime;                                // line 27 (empty: now, hhmmss)
};

// Number as the host writes it: '.' separator, no grouping.
QString HandOverNumber(double value);

// The 27 lines, CR LF each; Windows-1252 except line 24 (UTF-8).
QByteArray HandOverBytes(const HandOverRequest& request);

// The hand-over bytes with line `number` (1-based) replaced by text in
// Windows-1252; missing lines before it are added empty. The line breaks of
// the file are kept (CR LF for added lines).
QByteArray ReplaceHandOverLine(const QByteArray& bytes, int number, const QString& text);

// Whether a program with a window can be shown: a display (X11 or Wayland)
// is named and no windowless Qt platform is forced. On Windows and macOS
// always true.
bool DisplayAvailable();

// Writes bytes as "KERARAD.DAT" into folder (replaced atomically).
bool WriteHandOver(const QString& folder, const QByteArray& bytes, QString* error = nullptr);

// What the host reads after the fitting application has ended.
struct HostResult {
    std::optional<QString> fittingString;   // first line of "LDATEN.TXT"
    std::optional<QString> okText;          // first line of "LINSKONT.OK"
    std::optional<int> contourValues;       // numbers in "LINSKONT.KON"
    int contourBadLines = 0;                // non-empty lines that are no number
};

HostResult ReadHostResult(const QString& folder);
// Report lines, one per file.
QStringList DescribeHostResult(const HostResult& result);

// "qorfit" (".exe" on Windows) in programFolder, or empty when missing.
QString FindQorfit(const QString& programFolder);

// Demo corneas: name (file name without ".DAT") in the first folder that has
// it, or the path itself when it names a file. Empty when not found.
QString FindCornea(const QString& nameOrPath, const QStringList& folders);

}  // namespace kepo::host
