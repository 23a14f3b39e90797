// TKepoDM1: the fitting-record store. One record per fitting (customer,
// commission, birth date, fitting date and time, eye) with the fitting lens
// and the final lens, kept in "KEPODB.XML" in the data folder.
//
// Storage: the XML data packet is read once, on first use, into memory with
// an index on the record key. Each Append or Edit writes one line to a
// journal beside the file ("KEPODB.JNL", one ROW or EDIT element per line)
// instead of rewriting the whole packet, so a write costs the same at 100 000
// records as at 10. The journal is folded into the packet (written whole,
// atomically) when the store is closed and when an existing journal is found
// on opening. A process killed mid-write leaves the packet intact and at most
// one incomplete journal line, which is ignored. When another program wrote
// the file or the journal meanwhile, folding reads both again first, so
// neither program's records are lost.
//
// A store that cannot be read (truncated, not XML, other fields, a damaged
// journal line) is never written: DBStatus becomes -1, the fitter is told
// once and the error is logged; every write then returns -1.
#pragma once

#include "records/data_packet.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace kepo {

class TKepoDM1 {
public:
    TKepoDM1() = default;
    ~TKepoDM1();
    TKepoDM1(const TKepoDM1&) = delete;
    TKepoDM1& operator=(const TKepoDM1&) = delete;

    // Full path of the file. Setting it resets DBStatus to 0; a missing file
    // is created as an empty packet (-1 when that fails); an existing file is
    // loaded on first use.
    void setDataBaseName(const QString& fileName);
    QString DataBaseName() const { return FDataBaseName; }
    // 0 usable, -1 the file could not be created, written or read.
    int DBStatus() const { return FDBStatus; }

    // Key of the record for the value list (KEY=VALUE lines) when one exists,
    // compared ignoring case; it becomes the current record. Empty otherwise.
    QString Search(const QStringList& Data);
    // Status of the current record; -1 when empty or there is none.
    int GetStatus() const;
    // A field of the current record as text (name ignoring case).
    QString GetDataField(const QString& Field) const;
    // Appends name=value for every non-empty field of the current record
    // (prefix "acl_"/"ecl_" dropped) and the birth date, fitting time and
    // fitting date from the key at positions 2, 3 and 4. 0, or -1.
    int GetDataSet(QStringList& Data);
    // New record from the value list; status 10 fills the fitting-lens
    // fields, any other status the final-lens fields. 0, or -1 (also when a
    // record with the same key exists).
    int Append(const QStringList& Data, int Status);
    // Overwrites the current record (the one the last Search found). 0, or
    // -1 when there is none or on an error.
    int Edit(const QStringList& Data, int Status);
    // Folds the journal into the file and closes the dataset.
    void Close();

    // customer|commission|birth date|fitting date|fitting time|eye| from the
    // value list, blanks removed, upper case.
    static QString BuildKey(const QStringList& Data);
    // The 118 fields in file order.
    static const TFieldSet& Fields();
    // Lens-parameter names a write accepts as numbers (`nml` for the fitting lens only).
    static bool IsNumericField(const QString& name, bool fittingLens);

    QString JournalName() const;
    bool IsOpen() const { return FOpen; }
    int RecordCount() const { return int(FData.rows.size()); }
    QString LastError() const { return FLastError; }

private:
    bool Open();
    bool LoadFromDisk(TDataPacket& data, QHash<QString, int>& index, QString& error) const;
    bool Compact();
    std::pair<qint64, QDateTime> FileStamp() const;
    bool Fill(TPacketRow& row, const QStringList& Data, int Status, bool append) const;
    bool WriteJournal(const QByteArray& line);
    int Fail(const QString& error);
    void Unreadable(const QString& error);
    void CloseDataset();
    static QString IndexKey(const QString& key) { return key.toCaseFolded(); }

    QString FDataBaseName;
    int FDBStatus = 0;
    bool FOpen = false;
    bool FUnreadable = false;   // reported once; the files are never written
    TDataPacket FData;
    QHash<QString, int> FIndex;   // case-folded key -> row
    int FCurrent = -1;
    std::unique_ptr<QFile> FJournal;
    qint64 FJournalSize = 0;   // bytes of journal this process knows of
    std::pair<qint64, QDateTime> FFileStamp;   // size and time of the file as last read or written
    QString FLastError;
};

}  // namespace kepo
