#include "ocr/sdk/iocrengine.h"

#include "batchreport.h"
#include "iglobals.h"
#include "ocr/sdk/cabbyyexception.h"
#include "ocr/sdk/frengineloader.h"
#include "ocr/sdk/programpages.h"
#include "picturechecks.h"
#include "picturepages.h"
#include "ireplacingfile.h"
#include "ocrengine/ocrengine.h"
#include "systemerrortext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

// Pictures whose file gives no resolution are taken as scans at 300 dpi,
// the resolution the recogniser is tuned for.
constexpr int kAssumedResolution = 300;

// Holds one engine object and releases it when the run ends, however it ends.
template <class T>
class EngineRef
{
public:
    EngineRef() = default;
    EngineRef(const EngineRef &) = delete;
    EngineRef &operator=(const EngineRef &) = delete;
    ~EngineRef() { reset(); }

    T **out()
    {
        reset();
        return &m_object;
    }
    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset()
    {
        if (m_object)
            m_object->Release();
        m_object = nullptr;
    }

private:
    T *m_object = nullptr;
};

int engineFormat(ExportFileType type)
{
    switch (type) {
    case ExportPdf:
        return ocrengine::ExportPdf;
    case ExportXls:
        return ocrengine::ExportXlsx;
    case ExportTxt:
        return ocrengine::ExportText;
    case ExportDocx:
    default:
        return ocrengine::ExportDocx;
    }
}

} // namespace

IOcrEngine *IOcrEngine::instance()
{
    static IOcrEngine engine;
    // The engine library's statics go at the program's exit, before this
    // object: its thread must be done with the library by then.
    static std::atomic<bool> finishing{false};
    if (QCoreApplication::instance() && !finishing.exchange(true))
        qAddPostRoutine(&IOcrEngine::finishAtExit);
    return &engine;
}

void IOcrEngine::finishAtExit()
{
    IOcrEngine *engine = instance();
    if (!engine->m_thread->isRunning())
        return;
    // Requests still queued are dropped and one under way stops; the engine
    // is unloaded here, not left to race the exit.
    engine->m_exiting = true;
    engine->m_stop = true;
    QMetaObject::invokeMethod(engine, &IOcrEngine::slOcrDestory, Qt::BlockingQueuedConnection);
    engine->m_exiting = false;
}

IOcrEngine::IOcrEngine()
{
    m_thread = new QThread;
    startThread();
    qRegisterMetaType<OcrParameter>("OcrParameter");
    qRegisterMetaType<ExportFileType>("ExportFileType");
    connect(this, &IOcrEngine::sgOcrStop, this, &IOcrEngine::slOcrStop);
    connect(this, &IOcrEngine::sgOcrDestory, this, &IOcrEngine::slOcrDestory);
    connect(this, &IOcrEngine::sgOcrStart, this, &IOcrEngine::slOcrStart);
}

IOcrEngine::~IOcrEngine()
{
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool IOcrEngine::startThread()
{
    if (m_thread->isRunning())
        return true;
    // Moved only once started: an object on a thread that never runs would
    // take no request and answer none.
    m_thread->start();
    if (!m_thread->isRunning())
        return false;
    moveToThread(m_thread);
    return true;
}

int IOcrEngine::startOcr(const OcrParameter &parameter)
{
    const int run = ++m_lastRun;
    // The system gave no thread (too many threads, too little memory), at
    // the start or now: the run fails with the system's reason, after the
    // caller has its number.
    if (!startThread()) {
        const QString reason = systemErrorText(EAGAIN);
        qCritical().noquote() << "OCR Error: the OCR thread cannot start:" << reason;
        QMetaObject::invokeMethod(
            this, [this, reason, run] { emit sgOcrError(reason, run); }, Qt::QueuedConnection);
        return run;
    }
    emit sgOcrStart(parameter, run);
    return run;
}

QByteArray IOcrEngine::toEnginePath(const QString &path)
{
    return path.toUtf8();
}

void IOcrEngine::slOcrStop()
{
    m_stop = true;
}

bool IOcrEngine::initOCR()
{
    try {
        LoadFREngine();
        loadProfile();
    } catch (const CAbbyyException &e) {
        emit sgOcrError(e.message(), m_run);
        qDebug().noquote() << e.message();
        return false;
    }
    m_loaded = true;
    qDebug() << "ocr Engine init success.";
    return true;
}

void IOcrEngine::loadProfile()
{
    ocrengine::Engine *engine = loadedFREngine();
    for (const int module : {ocrengine::ModuleImageLoading, ocrengine::ModuleRecognition,
                             ocrengine::ModuleLayoutAnalysis, ocrengine::ModuleExport})
        checkResult(engine->PrepareModule(module));
    checkResult(engine->LoadPredefinedProfile("DocumentConversion_Accuracy"));
}

void IOcrEngine::slOcrDestory()
{
    try {
        if (UnloadFREngine()) {
            m_loaded = false;
            qDebug() << "ocr Engine destory success.";
        }
    } catch (const CAbbyyException &e) {
        // The engine object is released even so: the next request starts
        // the engine again instead of using it.
        m_loaded = false;
        emit sgOcrError(e.message(), 0);
        qDebug().noquote() << e.message();
    }
}

void IOcrEngine::progress(int value)
{
    emit sgOcrProgress(value, m_run);
}

void IOcrEngine::stopCheck() const
{
    if (m_stop)
        throw CAbbyyException(QStringLiteral("User stopped."));
}

void IOcrEngine::slOcrStart(const OcrParameter &parameter, int run)
{
    if (m_exiting)
        return;
    m_run = run;
    if (!m_loaded && !initOCR())
        return;
    m_stop = false;
    progress(10);

    ocrengine::Engine *engine = loadedFREngine();
    // The engine writes beside the caller's file; only a finished document
    // replaces it, so a stop, a failure or a kill never touches an earlier one.
    std::unique_ptr<IReplacingFile> output;
    // Every page of a TIFF of several is recognised, each checked apart.
    const PicturePages pages(parameter.images);
    BatchReport skipped;
    skipped.pages = pages.counted();
    skipped.output = parameter.outputFile;
    // Where each entry of skipped stands in the pages' order (twice the
    // page's number; one more for what follows a file's pages), so that a
    // page left out while it is recognised is named in its place.
    std::vector<int> skippedAt;
    const auto noteSkipped = [&](int at) {
        while (skippedAt.size() < size_t(skipped.skipped.size()))
            skippedAt.push_back(at);
    };
    // Every page, read by the program as the engine recognises it.
    ProgramPages programPages(pages);
    bool failed = false;
    {
        EngineRef<ocrengine::ImagePreparationSettings> loading;
        EngineRef<ocrengine::ImagePreparationSettings> preparing;
        EngineRef<ocrengine::DocumentProcessingParams> processing;
        EngineRef<ocrengine::ExportParams> exporting;
        EngineRef<ocrengine::Document> document;
        try {
            checkResult(engine->CreateImagePreparationSettings(loading.out()));
            checkResult(loading->SetDefaultResolution(kAssumedResolution));
            checkResult(engine->CreateDocumentProcessingParams(processing.out()));
            ocrengine::PageProcessingParams *pageProcessing = processing->PageProcessing();
            checkResult(pageProcessing->SetSegmentation(ocrengine::SegmentationAuto));
            // The PDF layer costs a picture and a text layer a page: only
            // when the document is to be a PDF.
            checkResult(
                pageProcessing->SetPdfLayer(engineFormat(parameter.exportType) == ocrengine::ExportPdf));
            checkResult(
                pageProcessing->Recognizer()->SetLanguages(toEnginePath(parameter.languages).constData()));
            checkResult(engine->CreateDocument(document.out()));
            // The engine recognises later pages while the run waits for one;
            // a stop gives that work up at once.
            checkResult(document->SetStopQuery(
                [](void *stop) { return static_cast<std::atomic<bool> *>(stop)->load(); }, &m_stop));
            progress(20);

            checkResult(engine->CreateImagePreparationSettings(preparing.out()));
            checkResult(preparing->SetDefaultResolution(kAssumedResolution));
            progress(30);

            // A page that cannot be read, is damaged or too large is left
            // out, as from every document of ours; each is named at the end.
            // The pages that are read (of a TIFF, only those at full
            // resolution that read whole: a preview is no page) are handed
            // over as the program reads them (programPages): the engine
            // reads no picture file of its own.
            PictureChecks checks(pages);
            // The program's page of each of the engine's pages.
            std::vector<int> pageOf;
            // The size of each page read, as shown.
            std::vector<QSize> shownSize(size_t(pages.pages().size()));
            for (int f = 0; f < parameter.images.size(); ++f) {
                const QString &image = parameter.images.at(f);
                stopCheck();
                std::vector<int> read;
                for (int i = pages.firstOf(f); i < pages.firstOf(f) + pages.countOf(f); ++i) {
                    // A TIFF of many pages waits for their checks: a stop
                    // is looked at between them.
                    stopCheck();
                    const PicturePages::Page &page = pages.pages().at(i);
                    const PictureCheck check = checks.check(i);
                    if (!skipped.checkPicture(image, check, page.number)) {
                        noteSkipped(2 * i);
                        qDebug() << "OCR page left out:" << image << page.number;
                        continue;
                    }
                    read.push_back(i);
                    shownSize[size_t(i)] = check.size;
                }
                if (!read.empty())
                    checkResult(document->AddPages(&programPages, toEnginePath(image).constData(),
                                                   read.data(), int(read.size()), loading.get()));
                const int last = pages.firstOf(f) + pages.countOf(f) - 1;
                if (!pages.completeOf(f)) {
                    skipped.skip(image, BatchReport::PagesCutOff, QString::number(pages.countOf(f)));
                    noteSkipped(2 * last + 1);
                }
                if (read.empty())
                    continue;
                pageOf.insert(pageOf.end(), read.begin(), read.end());
                progress(40);
            }
            if (pageOf.empty() && !parameter.images.isEmpty()) {
                skipped.outputError = BatchReport::noPagesRead();
                throw CAbbyyException(skipped.problemsText());
            }

            stopCheck();
            progress(50);
            int pageCount = 0;
            checkResult(document->GetPageCount(&pageCount));
            if (pageCount == 0)
                qDebug() << "no images";

            // A page the program cannot read when the engine comes to it (a
            // file changed since its check), or that the recogniser does not
            // take (a side too long), is left out and named as any other.
            int recognised = 0;
            for (int i = 0; i < pageCount; ++i) {
                stopCheck();
                progress(60);
                EngineRef<ocrengine::Page> page;
                checkResult(document->GetPage(i, page.out()));
                checkResult(page->Prepare(preparing.get()));
                const int status = page->Analyze(pageProcessing);
                if (!ocrengine::failed(status)) {
                    ++recognised;
                    continue;
                }
                stopCheck();
                const int kind = engineFailureKind();
                if ((kind != ocrengine::FailurePictureUnreadable &&
                     kind != ocrengine::FailurePictureRefused) ||
                    size_t(i) >= pageOf.size())
                    checkResult(status);
                const int at = pageOf[size_t(i)];
                const PicturePages::Page &unread = pages.pages().at(at);
                qDebug().noquote() << "OCR page left out:" << pages.path(at) << unread.number
                                   << takeEngineError();
                checkResult(document->LeaveOutPage(i));
                BatchReport one;
                if (kind == ocrengine::FailurePictureRefused) {
                    const QSize size = shownSize[size_t(at)];
                    const bool tooLong = std::max(size.width(), size.height()) > ocrengine::kMaxPictureSide;
                    one.skip(pages.path(at), BatchReport::NotRecognised,
                             tooLong ? QString("%1 x %2;%3")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(ocrengine::kMaxPictureSide)
                                     : QString(),
                             unread.number);
                } else if (one.checkPicture(pages.path(at), programPages.failureOf(at), unread.number)) {
                    one.skip(pages.path(at), BatchReport::Unreadable, QString(), unread.number);
                }
                // In its place among those named already.
                const auto later = std::upper_bound(skippedAt.begin(), skippedAt.end(), 2 * at);
                const int place = int(later - skippedAt.begin());
                skippedAt.insert(later, 2 * at);
                skipped.skipped.insert(place, one.skipped.first());
            }
            if (recognised == 0 && pageCount > 0) {
                skipped.outputError = BatchReport::noPagesRead();
                throw CAbbyyException(skipped.problemsText());
            }

            stopCheck();
            progress(70);
            checkResult(document->Process(processing.get()));

            stopCheck();
            const int format = engineFormat(parameter.exportType);
            progress(80);
            checkResult(engine->CreateExportParams(format, exporting.out()));
            if (format == ocrengine::ExportDocx || format == ocrengine::ExportText)
                checkResult(exporting->SetPageBreaks(true));
            if (format == ocrengine::ExportText)
                checkResult(exporting->SetByteOrderMark(false));
            output = std::make_unique<IReplacingFile>(parameter.outputFile);
            if (!output->isOpen())
                throw CAbbyyException(engineFailureText(ocrengine::FailureFileNotCreated,
                                                        parameter.outputFile, output->errorNumber()));
            try {
                checkResult(
                    document->Export(toEnginePath(output->path()).constData(), format, exporting.get()));
            } catch (const CAbbyyException &e) {
                // The engine names the file it was given, our hidden
                // temporary: the user knows the one chosen.
                throw CAbbyyException(QString(e.message()).replace(output->path(), parameter.outputFile));
            }
            progress(95);
        } catch (const CAbbyyException &e) {
            failed = true;
            if (m_stop) {
                qDebug() << "OCR was stopped by user.";
            } else {
                emit sgOcrError(e.message(), m_run);
                qDebug().noquote() << "OCR Error:" + e.message();
            }
        }
        if (document)
            document->Close();
    }

    if (m_stop) {
        m_stop = false;
        return;
    }
    if (failed)
        return;
    // A text document of pages without text is empty, and still the document.
    if (!output->commit(IReplacingFile::Empty::Allowed)) {
        const QString message =
            engineFailureText(ocrengine::FailureFileNotWritten, parameter.outputFile, output->errorNumber());
        emit sgOcrError(message, m_run);
        qDebug().noquote() << "OCR Error:" + message << output->errorString();
        return;
    }
    // Only a document of every page is done; one without some says that it
    // was saved, and which pages it lacks.
    if (!skipped.skipped.isEmpty()) {
        emit sgOcrError(skipped.outcomeText(), m_run);
        return;
    }
    progress(100);
}
