// TKepoDM1: the fitting-record store on an XML data packet and a journal.
#include "records/kepo_dm.h"

#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "refraction/number_text.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace kepo {

namespace {

// Each name becomes two fields, with prefixes "acl_" and "ecl_"; MakeFields makes "bev" Boolean
// and every other name Double, and IsNumericField treats the same names, except "bev", as numbers.
const char* const kLensParameters[] = {
    "eps", "eps1", "eps2", "eps3", "eps4", "phi1", "phi2", "phi3", "phi4", "r0",  "r0st", "r0fl",
    "r1fl", "r2fl", "r3fl", "r1st", "r2st", "r3st", "a",   "ag",  "avt", "dptfl", "dptst", "add",
    "prs", "sph", "cyl", "dg", "d0",  "d1",  "d2",  "d3",  "bev", "rb", "bb", "ovdi",
    "r11", "r12", "r13", "r21", "r22", "r23", "r31", "r32", "r33", "lob"};

// Append order fixes each field's index, which rows store; the store reads index 0 as the key and
// index 1 as the status everywhere, so "key" and "status" must stay first.
TFieldSet MakeFields()
{
    QList<TDataPacketField> f;
    auto str = [&f](const char* name, int width) { f.append({QString::fromLatin1(name), TFieldType::String, width}); };
    auto typed = [&f](const QString& name, TFieldType type) { f.append({name, type, 0}); };
    auto lens = [&](const QString& prefix) {
        for (const char* p : kLensParameters)
            typed(prefix + QLatin1String(p), QLatin1String(p) == QLatin1String("bev") ? TFieldType::Boolean : TFieldType::Double);
    };
    str("key", 300);
    typed("status", TFieldType::Int16);
    str("kunde", 30);
    str("kommission", 30);
    str("anpasser", 20);
    str("acl_typ", 30);
    str("acl_utyp", 30);
    typed("acl_zf", TFieldType::Int16);
    lens("acl_");
    str("ecl_typ", 30);
    str("ecl_utyp", 30);
    str("ecl_mat", 30);
    str("ecl_rga", 20);
    str("ecl_ausf", 20);
    lens("ecl_");
    // Unprefixed doubles; Fill stores the br_ ones only when appending.
    for (const char* n : {"br_sph", "br_cyl", "br_achse", "br_hsa", "ur_sph", "ur_cyl", "ur_achse", "ur_hsa"})
        typed(QString::fromLatin1(n), TFieldType::Double);
    str("acl_rga", 20);
    str("acl_mat", 20);
    typed("acl_nml", TFieldType::Double);
    typed("ecl_n", TFieldType::Double);
    str("auge", 20);
    return TFieldSet(f);
}

// Name part of a value-list line: lower case, blanks removed.
QString EntryName(const QString& line, int eq)
{
    // With no '=' the whole line is the name; e.g. "Kom Mission=x" gives "kommission".
    QString name = (eq < 0 ? line : line.left(eq)).toLower();
    name.remove(' ');
    return name;
}

// Upper case letter by letter (a letter without a single upper-case form, like ß, stays).
QString UpperKey(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

// Keeps the row sorted by index with one entry per field: lower_bound finds the entry or the place
// for it. An empty value removes the entry, since an absent field means empty; e.g. setting index
// 3 in {(0,k),(5,x)} inserts between them.
void SetField(TPacketRow& row, int index, const QString& value)
{
    auto it = std::lower_bound(row.begin(), row.end(), index, [](const auto& e, int i) { return e.first < i; });
    if (it != row.end() && it->first == index) {
        if (value.isEmpty()) row.erase(it);
        else it->second = value;
    } else if (!value.isEmpty()) {
        row.insert(it, {std::uint8_t(index), value});
    }
}

// Empty when the row holds no value for the index; the row must be sorted by index.
QString FieldOf(const TPacketRow& row, int index)
{
    auto it = std::lower_bound(row.begin(), row.end(), index, [](const auto& e, int i) { return e.first < i; });
    return it != row.end() && it->first == index ? it->second : QString();
}

// Turns stored file text into what callers get: doubles use DecimalSeparator() instead of ".",
// booleans become "-1" or "0", other types pass unchanged.
QString DisplayValue(TFieldType type, const QString& stored)
{
    switch (type) {
    case TFieldType::Double: {
        QString s = stored;
        return s.replace('.', DecimalSeparator());
    }
    case TFieldType::Boolean: return stored == QLatin1String("TRUE") ? QStringLiteral("-1") : QStringLiteral("0");
    default: return stored;
    }
}

}  // namespace

// Built on first use by a function-local static and shared by every instance.
const TFieldSet& TKepoDM1::Fields()
{
    static const TFieldSet fields = MakeFields();
    return fields;
}

// Expects an unprefixed name; "bev" is Boolean, and "nml" counts only for the fitting lens because
// only "acl_nml" exists among the fields.
bool TKepoDM1::IsNumericField(const QString& name, bool fittingLens)
{
    if (name == QLatin1String("bev")) return false;
    if (fittingLens && name == QLatin1String("nml")) return true;
    for (const char* p : kLensParameters)
        if (name == QLatin1String(p)) return true;
    return false;
}

// Close folds a pending journal into the file before the object goes away.
TKepoDM1::~TKepoDM1()
{
    Close();
}

// Same directory and base name with the last suffix replaced, e.g. KEPODB.XML gives KEPODB.JNL.
QString TKepoDM1::JournalName() const
{
    const QFileInfo fi(FDataBaseName);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".JNL"));
}

// Closes the previous file first, which compacts its journal, and clears the unreadable flag so
// the new file is tried. An existing file is not read here; Open loads it on first use. A missing
// file is created as an empty packet with the store's fields.
void TKepoDM1::setDataBaseName(const QString& fileName)
{
    Close();
    FDBStatus = 0;
    FUnreadable = false;
    FLastError.clear();
    FDataBaseName = fileName;
    if (QFileInfo::exists(fileName)) return;
    TDataPacket empty;
    empty.fields = Fields();
    QString error;
    if (!WriteDataPacket(fileName, empty, error)) {
        // FDBStatus -1 marks the failure; Open does not check it and, with the file still absent,
        // starts from an empty set.
        FDBStatus = -1;
        FLastError = error;
        LogToApplication(kLogError, QStringLiteral("Fitting-record file %1 could not be created: %2")
                                        .arg(QDir::toNativeSeparators(fileName), error));
    }
}

// For each of the six parts, the text after the first '=' of the first line whose name matches is
// appended, then '|', so a missing part still adds its separator. E.g. "Kunde=Ab c" and "Auge=R"
// give "ABC|||||R|".
QString TKepoDM1::BuildKey(const QStringList& Data)
{
    static const char* const parts[] = {"kunde", "kommission", "gebdat", "anpdat", "anpzeit", "auge"};
    QString key;
    for (const char* part : parts) {
        for (const QString& line : Data) {
            const int eq = line.indexOf('=');
            if (eq >= 0 && EntryName(line, eq) == QLatin1String(part)) {
                key += line.mid(eq + 1);
                break;
            }
        }
        key += '|';
    }
    // Blanks go from the values too, so "Ab c" and "Abc" build the same key.
    key.remove(' ');
    return UpperKey(key);
}

// Sets FUnreadable, which makes Open return false until setDataBaseName; nothing is written to the
// file. The user message comes from Misc under "_ERR_KepoDBRead", with %s replaced by the path and
// *|* by a line break.
void TKepoDM1::Unreadable(const QString& error)
{
    FDBStatus = -1;
    FUnreadable = true;
    FLastError = error;
    const QString file = QDir::toNativeSeparators(FDataBaseName);
    LogToApplication(kLogError, QStringLiteral("Fitting-record file %1 cannot be read (%2); it is kept unchanged, "
                                               "no fitting records are stored")
                                    .arg(file, error));
    CurrentPrompter().error(
        Misc(QStringLiteral("Die Datei der Anpassdaten %s kann nicht gelesen werden. Sie bleibt unverändert; "
                            "bis zum Programmende werden keine Anpassdaten gespeichert.*|*Die Anpassung geht weiter."),
             "_ERR_KepoDBRead")
            .replace(QLatin1String("%s"), file)
            .replace(QLatin1String("*|*"), QLatin1String("\r\n")));
}

// Drops the in-memory data and journal handle without compacting, so the next Open reloads file
// and journal from disk; returns -1 for callers to pass on.
int TKepoDM1::Fail(const QString& error)
{
    FLastError = error;
    LogToApplication(kLogError, QStringLiteral("Fitting-record store: ") + error);
    CloseDataset();
    return -1;
}

// Leaves the file name and the unreadable flag as they are; Close compacts before calling this.
void TKepoDM1::CloseDataset()
{
    FJournal.reset();
    FData = {};
    FIndex.clear();
    FCurrent = -1;
    FJournalSize = 0;
    FOpen = false;
}

// Fills the given containers rather than the members, so Compact can reload without touching the
// live data when loading fails. A missing data file gives an empty set to which the journal is
// still applied.
bool TKepoDM1::LoadFromDisk(TDataPacket& data, QHash<QString, int>& index, QString& error) const
{
    data = {};
    data.fields = Fields();
    index.clear();
    QFile file(FDataBaseName);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
            return false;
        }
        TDataPacket read;
        if (!ReadDataPacket(file.readAll(), read, error)) return false;
        // The file's fields must be ours (any order); rows are mapped to our order.
        if (read.fields.size() != Fields().size()) {
            error = QStringLiteral("the file holds %1 fields instead of %2").arg(read.fields.size()).arg(Fields().size());
            return false;
        }
        // map[i] is our index of the file's i-th field; e.g. a file listing "status" before "key"
        // gives map[0]=1 and map[1]=0.
        std::vector<std::uint8_t> map(read.fields.size());
        for (int i = 0; i < read.fields.size(); ++i) {
            const int ours = Fields().indexOf(read.fields[i].name);
            if (ours < 0 || Fields()[ours].type != read.fields[i].type) {
                error = QStringLiteral("field \"%1\" does not belong to the fitting records").arg(read.fields[i].name);
                return false;
            }
            map[i] = std::uint8_t(ours);
        }
        data.rows = std::move(read.rows);
        for (TPacketRow& row : data.rows) {
            for (auto& e : row)
                e.first = map[e.first];
            std::sort(row.begin(), row.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        }
        // Rows are indexed by IndexKey of their key field; of two rows with equal keys, the later
        // one stays in the index.
        for (int i = 0; i < int(data.rows.size()); ++i)
            index.insert(IndexKey(FieldOf(data.rows[i], 0)), i);
    }

    // Journal lines after the packet; an incomplete last line (a write cut
    // short) is ignored.
    QFile journal(JournalName());
    if (!journal.exists()) return true;
    if (!journal.open(QIODevice::ReadOnly)) {
        error = journal.errorString();
        return false;
    }
    const QByteArray bytes = journal.readAll();
    qsizetype start = 0;
    int lineNo = 0;
    for (qsizetype nl = bytes.indexOf('\n'); nl >= 0; start = nl + 1, nl = bytes.indexOf('\n', start)) {
        ++lineNo;
        QXmlStreamReader xml(bytes.sliced(start, nl - start));
        TPacketRow row;
        QList<std::pair<QString, QString>> extra;
        // A line must be a single ROW or EDIT element whose attributes all parse; any other line
        // fails the whole load with the journal name and line number.
        const bool ok = xml.readNextStartElement() &&
                        (xml.name() == QLatin1String("ROW") || xml.name() == QLatin1String("EDIT")) &&
                        ReadRowAttributes(xml, data.fields, row, &extra, error);
        if (!ok) {
            error = QStringLiteral("journal %1, line %2 damaged %3")
                        .arg(QDir::toNativeSeparators(JournalName()))
                        .arg(lineNo)
                        .arg(error);
            return false;
        }
        // A ROW line replaces the row under the same key or adds one. An EDIT line's "_key" holds
        // the key before the edit: a row found under it becomes the target and its old index entry
        // is removed, so a renamed record moves to its new key.
        const QString key = IndexKey(FieldOf(row, 0));
        int target = index.value(key, -1);
        if (xml.name() == QLatin1String("EDIT"))
            for (const auto& [name, value] : extra)
                if (name == QLatin1String("_key")) {
                    const QString old = IndexKey(value);
                    if (const int at = index.value(old, -1); at >= 0) {
                        target = at;
                        index.remove(old);
                    }
                }
        // No row under either key: the line adds a new row.
        if (target < 0) {
            target = int(data.rows.size());
            data.rows.emplace_back();
        }
        data.rows[target] = std::move(row);
        index.insert(key, target);
    }
    return true;
}

// Loads lazily and only once; after an unreadable file or without a file name it returns false
// without trying. Journal size and file stamp are recorded for Compact's change check, and an
// existing journal is folded in at once.
bool TKepoDM1::Open()
{
    if (FOpen) return true;
    if (FUnreadable || FDataBaseName.isEmpty()) return false;
    QString error;
    if (!LoadFromDisk(FData, FIndex, error)) {
        CloseDataset();
        Unreadable(error);
        return false;
    }
    FOpen = true;
    FCurrent = -1;
    FJournalSize = QFileInfo(JournalName()).size();
    FFileStamp = FileStamp();
    if (QFileInfo::exists(JournalName())) Compact();
    return true;
}

// A journal size other than what this program wrote, or a changed file stamp, means another
// program wrote too; the set is then reloaded so those changes are kept. The whole packet is
// written atomically and only then is the journal removed.
bool TKepoDM1::Compact()
{
    QString error;
    const QString journalName = JournalName();
    // Another program may have written the file or the journal since we read them.
    if (QFileInfo(journalName).size() != FJournalSize || FileStamp() != FFileStamp) {
        TDataPacket data;
        QHash<QString, int> index;
        if (!LoadFromDisk(data, index, error)) {
            Unreadable(error);
            return false;
        }
        FData = std::move(data);
        FIndex = std::move(index);
        FCurrent = -1;
    }
    FJournal.reset();
    // On failure the journal stays, so its lines are applied again at the next load.
    if (!WriteDataPacket(FDataBaseName, FData, error)) {
        FLastError = error;
        LogToApplication(kLogError, QStringLiteral("Fitting-record file %1 could not be written: %2")
                                        .arg(QDir::toNativeSeparators(FDataBaseName), error));
        return false;
    }
    QFile::remove(journalName);
    FJournalSize = 0;
    FFileStamp = FileStamp();
    return true;
}

// Size and modification time of the data file, compared by Compact to notice writes by other
// programs.
std::pair<qint64, QDateTime> TKepoDM1::FileStamp() const
{
    const QFileInfo fi(FDataBaseName);
    return {fi.size(), fi.lastModified()};
}

void TKepoDM1::Close()
{
    if (!FOpen) return;
    if (FJournalSize > 0 || QFileInfo::exists(JournalName())) Compact();
    CloseDataset();
}

// Opens the journal for appending on first use and keeps it open; each line is flushed before true
// is returned, and callers change memory only after true.
bool TKepoDM1::WriteJournal(const QByteArray& line)
{
    // Another program may have folded the journal into the file meanwhile.
    if (FJournal && !QFileInfo::exists(JournalName())) FJournal.reset();
    if (!FJournal) {
        FJournal = std::make_unique<QFile>(JournalName());
        if (!FJournal->open(QIODevice::WriteOnly | QIODevice::Append)) {
            FLastError = FJournal->errorString();
            FJournal.reset();
            return false;
        }
        // A line cut short by an earlier crash must not swallow ours.
        if (FJournal->size() > 0) {
            // A second handle reads the last byte; when it is not '\n', one is written so our line
            // starts on its own, and it is counted in FJournalSize.
            QFile tail(JournalName());
            if (tail.open(QIODevice::ReadOnly) && tail.seek(tail.size() - 1) && tail.read(1) != "\n" &&
                FJournal->write("\n") == 1)
                ++FJournalSize;
        }
    }
    const QByteArray bytes = line + '\n';
    // On failure the handle is dropped so the next call reopens the file.
    if (FJournal->write(bytes) != bytes.size() || !FJournal->flush()) {
        FLastError = FJournal->errorString();
        FJournal.reset();
        return false;
    }
    FJournalSize += bytes.size();   // what this program wrote; more on disk means another one wrote too
    return true;
}

// The key is built before Open, and the lookup sets FCurrent, the record GetStatus, GetDataField,
// GetDataSet and Edit work on; no match gives -1 there and an empty return.
QString TKepoDM1::Search(const QStringList& Data)
{
    const QString key = BuildKey(Data);
    if (!Open()) return {};
    FCurrent = FIndex.value(IndexKey(key), -1);
    return FCurrent >= 0 ? FieldOf(FData.rows[FCurrent], 0) : QString();
}

// -1 when closed, with no current record, or when the status field is empty or not a number.
int TKepoDM1::GetStatus() const
{
    if (!FOpen || FCurrent < 0) return -1;
    bool ok = false;
    const int status = FieldOf(FData.rows[FCurrent], 1).toInt(&ok);
    return ok ? status : -1;
}

// Does not open the store; takes a full field name such as "acl_sph" and returns empty for an
// unknown name.
QString TKepoDM1::GetDataField(const QString& Field) const
{
    const int index = Fields().indexOf(Field);
    if (!FOpen || FCurrent < 0 || index < 0) return {};
    return DisplayValue(Fields()[index].type, FieldOf(FData.rows[FCurrent], index));
}

// Appends to Data without clearing it: one "name=value" line per non-empty field in field order,
// with "acl_" and "ecl_" removed. Then three lines from the key's parts go to positions 2, 3 and
// 4, or to the end when Data is shorter; a key "A|B|C|D|E|F|" gives GebDat=C, anpZeit=E, anpDat=D.
int TKepoDM1::GetDataSet(QStringList& Data)
{
    if (!Open() || FCurrent < 0) return -1;
    const TPacketRow& row = FData.rows[FCurrent];
    for (const auto& [index, value] : row) {
        QString name = Fields()[index].name;
        if (name.startsWith(QLatin1String("acl_")) || name.startsWith(QLatin1String("ecl_"))) name = name.mid(4);
        Data.append(name + '=' + DisplayValue(Fields()[index].type, value));
    }
    const QStringList parts = FieldOf(row, 0).split('|');
    auto part = [&parts](int i) { return i < parts.size() ? parts[i] : QString(); };
    auto insertAt = [&Data](qsizetype at, const QString& line) { Data.insert(std::min(at, Data.size()), line); };
    insertAt(2, QStringLiteral("GebDat=") + part(2));
    insertAt(3, QStringLiteral("anpZeit=") + part(4));
    insertAt(4, QStringLiteral("anpDat=") + part(3));
    return 0;
}

// Status 10 selects the "acl_" prefix, any other status "ecl_". Unrecognised lines are ignored,
// and put drops names without a field and values CanonicalValue refuses, after cutting strings to
// the field's width. The result is always true.
bool TKepoDM1::Fill(TPacketRow& row, const QStringList& Data, int Status, bool append) const
{
    const bool fittingLens = Status == 10;
    const QString p = fittingLens ? QStringLiteral("acl_") : QStringLiteral("ecl_");
    auto put = [&row](const QString& field, const QString& text) {
        const int index = Fields().indexOf(field);
        if (index < 0) return;   // no such field for this lens (acl_ausf)
        const TDataPacketField& f = Fields()[index];
        QString value;
        if (!CanonicalValue(f.type, f.type == TFieldType::String ? text.left(f.width) : text, value)) return;
        SetField(row, index, value);
    };
    // The number is stored in its shortest "." form whatever form ParseNumber read; on a parse
    // error nothing is stored.
    auto number = [](const QString& text) -> std::optional<QString> {
        int error = 0;
        const double v = ParseNumber(text.toStdString(), error);
        if (error) return std::nullopt;   // an unreadable number is not stored
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    };
    for (const QString& line : Data) {
        if (line.isEmpty()) continue;
        const int eq = line.indexOf('=');
        const QString name = EntryName(line, eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (name == "kunde" || name == "kommission" || name == "anpasser" || name == "auge") {
            // An empty value gives an empty canonical text and SetField removes the field, so
            // "kunde=" clears it on Edit.
            put(name, value);
        } else if (name == "typ" || name == "utyp" || name == "mat" || name == "rga") {
            put(p + name, value);
        } else if (name == "ausf") {
            // Only when editing; with the "acl_" prefix put finds no field and stores nothing.
            if (!append) put(p + name, value);
        } else if (name == "zf") {
            // Only for the fitting lens; text that is not an integer is ignored, and put refuses
            // values outside the Int16 range.
            if (fittingLens) {
                bool ok = false;
                const int zf = value.trimmed().toInt(&ok);
                if (ok) put("acl_zf", QString::number(zf));
            }
        } else if (name == "bev") {
            const QString v = value.trimmed();
            bool isNumber = false;
            const int n = v.toInt(&isNumber);
            // "?", "false" or the integer 0 give FALSE, "true" or any other integer TRUE; other
            // text stores nothing, so an edited record keeps its old value.
            if (v == "?" || v.compare("false", Qt::CaseInsensitive) == 0 || (isNumber && n == 0)) put(p + "bev", "FALSE");
            else if (v.compare("true", Qt::CaseInsensitive) == 0 || isNumber) put(p + "bev", "TRUE");
        } else if (name == "br_sph" || name == "br_cyl" || name == "br_hsa" || name == "br_achse") {
            // Stored only when appending, so Edit keeps the record's values.
            if (append)
                if (const auto v = number(value)) put(name, *v);
        } else if (IsNumericField(name, fittingLens) && value != "?") {
            if (const auto v = number(value)) put(p + name, *v);
        }
    }
    return true;
}

// Duplicate keys are refused. The journal line is written before memory changes, so a failed write
// leaves the set as it was; the new row becomes the current record.
int TKepoDM1::Append(const QStringList& Data, int Status)
{
    if (!Open()) return -1;
    if (Status < -32768 || Status > 32767) return Fail(QStringLiteral("status %1 out of range").arg(Status));
    const QString key = BuildKey(Data);
    if (FIndex.contains(IndexKey(key))) return Fail(QStringLiteral("a record with the key %1 exists").arg(key));
    TPacketRow row;
    Fill(row, Data, Status, true);
    SetField(row, 0, key.left(Fields()[0].width));
    SetField(row, 1, QString::number(Status));
    if (!WriteJournal(RowElement(QStringLiteral("ROW"), Fields(), row)))
        return Fail(QStringLiteral("journal not written: ") + FLastError);
    FCurrent = int(FData.rows.size());
    FIndex.insert(IndexKey(FieldOf(row, 0)), FCurrent);
    FData.rows.push_back(std::move(row));
    return 0;
}

// Needs a current record from Search or Append. The row is copied and Data laid over it, so fields
// Data does not name keep their values; the EDIT line carries the old key as "_key" so replaying
// the journal finds the row even when the key changes.
int TKepoDM1::Edit(const QStringList& Data, int Status)
{
    if (!Open()) return -1;
    if (FData.rows.empty() || FCurrent < 0) return -1;
    if (Status < -32768 || Status > 32767) return Fail(QStringLiteral("status %1 out of range").arg(Status));
    const QString oldKey = FieldOf(FData.rows[FCurrent], 0);
    const QString key = BuildKey(Data).left(Fields()[0].width);
    // Another record under the new key refuses the edit; the record may keep its own key.
    if (const int other = FIndex.value(IndexKey(key), -1); other >= 0 && other != FCurrent)
        return Fail(QStringLiteral("a record with the key %1 exists").arg(key));
    TPacketRow row = FData.rows[FCurrent];
    Fill(row, Data, Status, false);
    SetField(row, 0, key);
    SetField(row, 1, QString::number(Status));
    if (!WriteJournal(RowElement(QStringLiteral("EDIT"), Fields(), row, {{QStringLiteral("_key"), oldKey}})))
        return Fail(QStringLiteral("journal not written: ") + FLastError);
    // Memory follows only after the journal line is written: the old key's index entry goes and
    // the new key points at the same row.
    FIndex.remove(IndexKey(oldKey));
    FIndex.insert(IndexKey(key), FCurrent);
    FData.rows[FCurrent] = std::move(row);
    return 0;
}

}  // namespace kepo
