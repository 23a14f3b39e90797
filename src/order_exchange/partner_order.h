// The partner side of the XML order component: reading the order files of
// three partner systems into the component's records (FileName), and turning
// one imported order item into an input line for the maker's order entry
// (HotKeyFile, Numb, InputLine). The fitting application uses neither; the
// `kepo import-order` command makes them reachable.
#pragma once

#include "order_exchange/xml_order.h"

#include <QList>
#include <QPair>
#include <QString>

class QDomElement;

namespace kepo {

// One line of the hot-key file: table, identifier, hot key (all lower case).
struct THotkey {
    QString Tabelle;
    QString ID;
    QString HotKey;
};

class TPartnerOrder : public TXMLOrder {
public:
    // Import: reads the partner order file into Order, Client, Address and
    // Orders (added to what the component holds). Errors go to Error.
    void SetFileName(const QString& fileName);
    QString FileName() const { return FFilename; }
    // Items (Spectaris, Saentis) or features (Prolens) of the last import.
    int Counter() const { return RowCounter; }
    // Empties the records and the parser state (see TXMLOrder::ResetAll).
    void ResetAll();

    // Input line builder.
    void SetHotKeyFile(const QString& fileName);
    QString HotKeyFile() const { return FHotKeyFile; }
    const QList<THotkey>& Hotkeys() const { return FHotkeys; }
    void SetNumb(int index);
    int Numb() const { return FNumb; }
    // The line for item Numb; also sets InputErr, Bemerkung, ACL, Options and
    // (Spectaris) appends the item's `protype` value to its articleName.
    QString InputLine();
    QString InputErr() const { return FInputErr; }
    QString Bemerkung() const { return FBemerkung; }
    bool ACL() const { return Facl; }
    const QList<QPair<QString, QString>>& Options() const { return FOptions; }

private:
    void HandleElement(const QDomElement& e);
    void PostProcessProlens();
    QString Lookup(const QString& name, const QString& table) const;
    QString MaterialToken(const QString& v);
    QString ColourToken(const QString& v) const;
    QString MaterialColour(const QString& material, const QString& colour, bool prolens) const;
    QString TypeTokens(const QString& typeText);
    QString LensTypeHotKey(const QString& type) const;
    QString SpectarisLine(TOrderItemTag& item);
    QString SaentisLine(const TOrderItemTag& item);
    QString ProlensLine(const TOrderItemTag& item);

    QString FFilename;
    int LineCounter = 0;
    int RowCounter = 0;
    int PosCounter = 0;
    bool IsProLens = false;
    bool IsSpectaris = false;
    bool IsMiller = false;
    bool IsSaentis = false;
    bool IsPosition = false;

    QString FHotKeyFile;
    QList<THotkey> FHotkeys;
    int FNumb = 0;
    QString FInputErr;
    QString FBemerkung;
    bool Facl = false;
    QList<QPair<QString, QString>> FOptions;
    // Per line.
    QString FCSP;
    double FCylinder = 0;
    bool FVP = false;
    bool FMulti = false, FBifocal = false, FDupax = false, FMac = false, FClassic = false, FLenti = false,
         FSollanta = false;
};

}  // namespace kepo
