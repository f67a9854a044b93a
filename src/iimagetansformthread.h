#ifndef IIMAGETANSFORMTHREAD_H
#define IIMAGETANSFORMTHREAD_H

#include <QFont>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThread>

#include <opencv2/core.hpp>

#include "autoedgedata.h"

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

// Watermark of a capture; an empty text means none.
struct WatermarkData
{
    QString text;
    QFont font{QStringLiteral("Arial"), 12};
    QColor color{Qt::red};
    int position = 0; // 0 centre, 1 bottom left, 2 bottom right, 3 top left, 4 top right
};

// Job of the scanner screen, and every book job.
struct ScannerData
{
    int colorMode = 0;
    int scanMode = 0;
    bool removeBlankPage = false;
    int trim = 0;
    bool splitPages = false;
    bool fingerCots = false;
    bool oldBook = false;
    quint8 certificatesMerge = 0;
    int cardSide = -1;
    QImage laserImage;
    QImage plainImage;
    QImage stillImage;
    QString folder;
    QString format;
    QSize captureSize;
    double scaleX = 1.0;
    double scaleY = 1.0;
    QString taskId;
    WatermarkData watermark;
    QList<AutoEdgeData> edges;
};

// Job of the document-scan screen.
struct DocscanData
{
    int colorMode = 0;
    int scanMode = 0;
    bool holeFill = false;
    bool blackBorderRemoval = false;
    int trim = 0;
    bool fingerCots = false;
    bool oldBook = false;
    bool removeBlankPage = false;
    bool splitPages = true;
    int cardSide = -1;
    int cardMergeDirection = 1;
    QImage laserImage;
    QImage plainImage;
    QImage stillImage;
    QString folder;
    QString format;
    QSize captureSize;
    double scaleX = 1.0;
    double scaleY = 1.0;
    QString taskId;
    WatermarkData watermark;
    QList<AutoEdgeData> edges;

    // The book job of this capture, as the book task takes it.
    ScannerData toScannerData() const;
};

// Job of the document-camera screen.
struct DoccameraData
{
    int colorMode = 0;
    int cropMode = 0;
    bool blackBorderRemoval = false;
    bool removeBackground = false;
    bool readBarcode = false;
    bool readIdCard = false;
    QImage image;
    QImage overlayImage;
    QString format;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int rotation = 0;
    QSize captureSize;
    int cardSide = -1;
    QPolygonF area;
    QList<AutoEdgeData> edges;
    WatermarkData watermark;
    bool multiTarget = false;
};

// Job of the visualizer screen.
struct VisualizerData
{
    VisualizerData() { edge.angle = -1.0; }

    int colorMode = 0;
    QImage image;
    QImage overlayImage;
    double scaleX = 0.0;
    double scaleY = 0.0;
    int rotation = 0;
    bool save = true;
    QString format;
    QRect cropRect{0, 0, 0, 0};
    WatermarkData watermark;
    AutoEdgeData edge;
};

// The processing thread. The screens hand it jobs; it runs one job of each
// kind per cycle and answers through queued signals. Book jobs run as one
// task on the global thread pool. It starts on the first hand-over and ends
// once it is asked to finish and nothing is left to do.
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

    IImageTansformThread(IApplication *application, QObject *parent);
    ~IImageTansformThread() override;

    void addVisualizerData(const VisualizerData &data);
    void addDoccameraData(const DoccameraData &data);
    void addScannerData(const ScannerData &data);
    void addDocscanData(const DocscanData &data);

    void setDocumentFolder(const QString &folder);

    // A book job runs or book jobs wait.
    bool isBusy();
    // Drops the waiting book jobs; a running one finishes.
    void clearScannerBookDatas();
    // Lets a running thread end once it is idle.
    void requestStop();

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
    // Called with the mutex held: true when the loop may end.
    bool idleLocked() const;
    // Starts the loop after a hand-over when it is not active.
    void startIfIdle(bool wasActive);

    void visualizerStep();
    void scannerStep();
    void bookStep();
    void doccameraStep();
    void docscanStep();
    void documentListingStep();

    void ScannerBookImage();

    void processVisualizerData(const VisualizerData &data);
    void processScannerData(const ScannerData &data);
    void processBookData(const ScannerData &data);
    void processDoccameraData(const DoccameraData &data);
    void processDocscanData(const DocscanData &data);

    bool abortRequested = false;
    bool finishWhenIdle = false;
    QMutex mutex;
    IApplication *app = nullptr;
    QList<VisualizerData> visualizerDatas;
    QList<DoccameraData> doccameraDatas;
    cv::Mat firstCardSide;
    QList<ScannerData> scannerDatas;
    QList<ScannerData> scannerBookDatas;
    QFuture<void> bookFuture;
    QList<DocscanData> docscanDatas;
    QString listingFolder;
    QStringList importedFiles;
    QString documentFolder;
    QStringList capturePaths{QString()};
    QList<QImage> captureThumbnails;
    bool leftPagePending = false;
    bool rightPagePending = false;
    QImage heldLeftImage;
    QString heldLeftPath;
    bool listingRunning = false;
    bool capturedWhileListing = false;

    // True from a start until the loop has decided to end (under the mutex).
    bool loopActive = false;
    // Bumped by clearScannerBookDatas, so the book task never removes a job
    // it did not take.
    quint64 bookGeneration = 0;
};

Q_DECLARE_METATYPE(IImageTansformThread::ErrorCode)

#endif // IIMAGETANSFORMTHREAD_H
