#ifndef IIMAGETANSFORMTHREAD_H
#define IIMAGETANSFORMTHREAD_H

#include <QImage>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

class IApplication;

// Scan colour mode, as stored in "scanner/color_mode" and "docscan/type".
enum IColorMode : int {
    ColorModeColor = 0,
    ColorModeStamp = 1,
    ColorModeBlackWhite = 2,
    ColorModeGrey = 3
};

// Scan mode, as stored in "scanner/mode" and "docscan/mode".
enum IScannerMode : int {
    ScannerModeDocument = 4,
    ScannerModeBook = 5,
    ScannerModeManual = 6,
    ScannerModeCertificate = 7,
    ScannerModeOriginal = 8,
    ScannerModeMultiAutoEdge = 9,
    ScannerModeCodeScan = 10
};

// Scanner type, as stored in "scanner/type" and "docscan/color_mode".
enum IScannerType : int {
    ScannerTypeManual = 9,
    ScannerTypeAuto = 10,
    ScannerTypeContinuous = 11
};

Q_DECLARE_METATYPE(IColorMode)
Q_DECLARE_METATYPE(IScannerMode)
Q_DECLARE_METATYPE(IScannerType)

// The processing thread. Hand-overs lock m_mutex, store the request and start
// the thread when it is not running.
class IImageTansformThread : public QThread
{
    Q_OBJECT
public:
    enum ErrorCode : int {
        ProcessFailed = 0,
        NoImage = 1,
        CardFirstSide = 2
    };
    Q_ENUM(ErrorCode)

    IImageTansformThread(IApplication *app, QObject *parent);
    ~IImageTansformThread() override;

    void setDocumentFolder(const QString &folder);
    bool isBusy();
    void clearScannerBookDatas();

signals:
    void sgError(IImageTansformThread::ErrorCode code, const QString &taskId = QString());
    void sgVisualizerImage(const QImage &image, const QString &path);
    void sgDoccameraImage(const QImage &image, const QString &path);
    void sgDocumentImage(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                         const QString &path2 = QString());
    void sgScannerImage(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                        const QString &path2 = QString(), const QString &taskId = QString());
    void sgDocscanImage(const QImage &image, const QString &path);
    void sgScheduleValue(int percent);
    void sgBarcodeIdentify(const QString &text, const QString &format);
    void sgIDCardInfo(const QStringList &info);

protected:
    void run() override;

private:
    IApplication *m_app = nullptr;
    QMutex m_mutex;
    bool m_finish = false;
    bool m_listDocumentFolder = false;
    QString m_documentFolder;
    bool m_bookJobRunning = false;
    QList<int> m_bookQueue;   // placeholder for the book job records
};

Q_DECLARE_METATYPE(IImageTansformThread::ErrorCode)

#endif // IIMAGETANSFORMTHREAD_H
