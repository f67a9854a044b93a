#ifndef BARCODEREPORTS_H
#define BARCODEREPORTS_H

#include <QList>
#include <QString>

// Decoded-barcode reports of a screen's captures, one answer per picture.
// A code-scan capture of the document-scan screen is reported twice for one
// path (its written page, then the still as it came): the first non-empty
// text answers it, and it failed only when every report came back empty.
class BarcodeReports
{
public:
    enum Outcome {
        Found,  // show the text
        Failed, // no report of the picture held a text
        Wait,   // an empty report; another may follow
        Ignore  // the picture was answered already
    };

    explicit BarcodeReports(int reportsPerPicture);

    Outcome report(const QString &path, const QString &text);
    // The picture's other reports did not come: true when it was still
    // waiting, which makes it a failure.
    bool expire(const QString &path);

private:
    struct Entry
    {
        QString path;
        int reports = 0;
        bool answered = false;
    };
    Entry *find(const QString &path);

    int m_reportsPerPicture;
    QList<Entry> m_entries;
};

#endif // BARCODEREPORTS_H
