// The small modal dialogs of the order sheet and the navigation bar: details
// of an order row, the remark (or commission) editor, the delivery date and
// the about box.
#pragma once

#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kepo {

// "Details anzeigen": one order row as the printed form shows it.
class TDetailForm : public QDialog {
    Q_OBJECT
public:
    explicit TDetailForm(QWidget* parent = nullptr);
    // FIELD=value (name upper-cased), only for a non-empty value.
    void addDataField(const QString& field, const QString& value);
    const QStringList& DataFields() const { return FDataFields; }
    // Header and Params1..Params5, already expanded against the row.
    void SetFormTexts(const std::array<QString, 6>& texts) { FFormTexts = texts; }
    QString fitter() const { return FFitter; }
    void setFitter(const QString& fitter) { FFitter = fitter.isEmpty() ? QStringLiteral("-") : fitter; }

    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QStringList FDataFields;
    std::array<QString, 6> FFormTexts;
    QString FFitter = QStringLiteral("-");
};

// "Eingabe von Zusatzinformationen": one line of text.
class TBemForm : public QDialog {
    Q_OBJECT
public:
    explicit TBemForm(QWidget* parent = nullptr);
    QString Bemerkung() const { return FBemerkung; }
    void setBemerkung(const QString& text);
    bool Overwrite() const { return FOverwrite; }
    void setPrompt(const QString& text);

    void FormActivate();
    void BemEditChange();
    void BemBtnClick();
    void DelBtnClick();
    void CloseBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString FBemerkung;
    bool FOverwrite = false;
};

// "Liefertermin ändern": normal delivery, urgent or a given date.
class TLTVForm : public QDialog {
    Q_OBJECT
public:
    explicit TLTVForm(QWidget* parent = nullptr);
    QString LTV() const { return FLTV; }
    void setLTV(const QString& ltv);

    void FormActivate();
    void LTVBoxSelect();
    void ChangeBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString FLTV;
};

// "KEPO Info...": version, build date and memory.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    void SetVersion(const QString& version, const QString& buildDate);
};

}  // namespace kepo
