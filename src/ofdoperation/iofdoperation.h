#ifndef IOFDOPERATION_H
#define IOFDOPERATION_H

#include <QImage>
#include <QString>

#include <string>

class COfdCreator;

// The process-wide OFD writer: one document at a time, built in a working
// folder under the application's data folder and zipped to the output file.
// Call begin, addPage once per page in order, then finish. Used from the
// processing thread only.
class IOfdOperation
{
public:
    static IOfdOperation *instance();

    // Opens a new document for outputPath; a document still open is
    // discarded with its working folder. False when the working folder or
    // OFD.xml cannot be made; finish then writes nothing.
    bool begin(const QString &outputPath);
    // Saves the page as a JPEG picture and adds it; false when no document
    // is open or the page cannot be written, and then it is not listed.
    bool addPage(const QImage &page);
    // Writes the document's XML files and zips the package to the output
    // path (".ofd" added when it does not end so). The file is replaced only
    // once the whole package is written. Closes the document and removes its
    // working folder; true when the package was written.
    bool finish();
    // Why the document could not be written: the system's reason in the
    // program's language, for a file of the working folder after the
    // folder's name; empty when it was, or when the reason is not a file's.
    QString errorString() const { return m_error; }
    // A step of the document failed (a file of the working folder could
    // not be written): it cannot be whole, and finish writes nothing.
    bool failed() const { return m_broken; }
    // Closes the document without writing anything and removes its
    // working folder.
    void discard() { closeDocument(); }

    // The file finish writes for outputPath.
    static QString packagePath(const QString &outputPath);
    // <application data>/ofd, the parent of every working folder.
    static QString baseFolder();
    QString workingFolder() const { return m_workingFolder; }

private:
    IOfdOperation() = default;
    ~IOfdOperation();
    void closeDocument();
    QString pageFileName() const;
    // A file of the working folder was not written (error: the system's
    // error number, 0 for none known).
    void workingFileFailed(int error);

    QString m_outputPath;
    QString m_workingFolder;
    QString m_error;
    std::string m_resourceFolder;
    COfdCreator *m_creator = nullptr;
    // A step failed: the package would be incomplete.
    bool m_broken = false;
};

#endif // IOFDOPERATION_H
