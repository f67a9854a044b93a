#ifndef IDCARDFRAME_H
#define IDCARDFRAME_H

#include <QStringList>

#include "widgets/icustomwidget.h"

class IApplication;
class QLabel;
class QLineEdit;

// The data of a read ID card laid out like the card, with a picture of it for
// the capture strip and an export to a CSV file.
class IDCardFrame : public ICustomWidget
{
    Q_OBJECT
public:
    enum ButtonId : int { SavePicture = 0, ExportInformation = 1 };

    IDCardFrame(IApplication *app, QWidget *parent);

    // Fills the card from an IDCardInfo list and runs the dialog modally.
    void setInfo(QStringList info);
    QStringList info() const { return m_info; }

    // A card date (yyyyMMdd) as yyyy.MM.dd, cut at the same positions
    // whatever its length.
    static QString dottedDate(const QString &date);
    // Header and record of the CSV file, each ended by CR LF. Fields holding
    // a comma, quote or line break are quoted, and a field a spreadsheet
    // would run as a formula is neutralised; any other card gives the plain
    // comma-separated record.
    static QString csvText(const QStringList &info);
    // Appends csvText to folder/IDCard-<local time>.csv; false, logged with
    // path and error, when the file cannot be written.
    bool exportTo(const QString &folder);

    QLineEdit *field(int index) const;
    QLabel *photoLabel() const { return m_photo; }
    // Where the last export went.
    QString lastExportPath() const { return m_lastExport; }

private:
    void CreateUI();
    QLineEdit *createField(int width);
    void onButton(const QVariant &id);
    void savePicture();
    void exportInformation();

    IApplication *m_app;
    QStringList m_info;
    QLabel *m_photo = nullptr;
    // name, sex, nation, year, month, day, number, address, agency, validity
    QList<QLineEdit *> m_fields;
    QString m_lastExport;
};

#endif // IDCARDFRAME_H
