#ifndef ICONFIGURESERVICE_H
#define ICONFIGURESERVICE_H

#include <functional>

#include <QColor>
#include <QList>
#include <QDateTime>
#include <QFont>
#include <QSize>
#include <QString>
#include <QVariant>

#include "camera/cameraresolution.h"
#include "service/iservice.h"

// Owns "application.ini": reads every key into its global at start, writes
// every key at close, and writes single keys at once through the setters.
// One table in the implementation names each key with its type, default and
// global once for all three.
// Each access opens the file afresh; nothing keeps it open.
class IConfigureService : public IService
{
    Q_OBJECT
public:
    static IConfigureService *instance();

    // Full path of the configuration file.
    static QString configurePath();

    void readConfigure() override;
    virtual void writeConfigure();

    // A configured output folder that could not take files at this start (a
    // drive not mounted yet): the default stands in for this run, the
    // setting stays as it is and the next start tries it again.
    struct FolderStandIn
    {
        const void *global = nullptr; // g_photoPath, g_videoPath or g_documentPath
        QString configured;
        QString reason;
        QString used;
    };
    QList<FolderStandIn> folderStandIns() const;

    virtual QString getLangId();
    virtual void setLangId(const QString &langId);
    virtual QString getPhotoPath();
    virtual void setPhotoPath(const QString &path);
    virtual QString getPhotoFormat();
    virtual void setPhotoFormat(const QString &format);
    virtual QString getVideoPath();
    virtual void setVideoPath(const QString &path);
    virtual QString getVideoFormat();
    virtual void setVideoFormat(const QString &format);
    virtual QString getDocumentPath();
    virtual void setDocumentPath(const QString &path);
    virtual QColor getPencilColor();
    virtual void setPencilColor(const QColor &color);
    virtual int getPencilThickness();
    virtual void setPencilThickness(const int &thickness);
    virtual int getPencilTransparent();
    virtual void setPencilTransparent(const int &transparent);
    virtual int getPencilLineStyle();
    virtual void setPencilLineStyle(const int &style);
    virtual int getEraseSize();
    virtual void setEraseSize(const int &size);
    virtual CameraResolution getCurrentResolution();
    virtual void setCurrentResolution(const CameraResolution &resolution);
    virtual QSize getScannerCaptureSize();
    virtual void setScannerCaptureSize(const QSize &size);
    virtual int getScannerColorMode();
    virtual void setScannerColorMode(const int &mode);
    virtual int getScannerMode();
    virtual void setScannerMode(const int &mode);
    virtual int getScannerType();
    virtual void setScannerType(const int &type);
    virtual bool getScannerAutoPreview();
    virtual void setScannerAutoPreview(const bool &on);
    virtual bool getScannerFillHoles();
    virtual void setScannerFillHoles(const bool &on);
    virtual bool getScannerRemoveBlackBorder();
    virtual void setScannerRemoveBlackBorder(const bool &on);
    virtual bool getScannerTextOrientationCorrection();
    virtual void setScannerTextOrientationCorrection(const bool &on);
    virtual bool getScannerRemoveWhitePage();
    virtual void setScannerRemoveWhitePage(const bool &on);
    virtual bool getScannerTrim();
    virtual void setScannerTrim(const bool &on);
    virtual bool getScannerOldBook();
    virtual void setScannerOldBook(const bool &on);
    virtual bool getScannerLeftRightPage();
    virtual void setScannerLeftRightPage(const bool &on);
    virtual bool getScannerIscot();
    virtual void setScannerIscot(const bool &on);
    virtual int getScannerCertificatesMerge();
    virtual void setScannerCertificatesMerge(const int &merge);
    virtual int getScannerTimerTime();
    virtual void setScannerTimerTime(const int &seconds);
    virtual int getScannerSensitivity();
    virtual void setScannerSensitivity(const int &sensitivity);
    virtual QString getTranslateUrl();
    virtual QString getTranslateAppKey();
    virtual QString getTranslateAppSecret();
    virtual void setFileCurrentNum(const int &number);
    // The naming rules: prefix, first number, digits and step. A new first
    // number restarts the counter.
    virtual void setFileNaming(const QString &prefix, int start, int length, int increment);
    virtual void setTakePhotoHotkey(const QString &hotkey);
    // Writes the keys of these globals (their addresses) in one session of
    // the file, so that values that belong together reach it together.
    virtual void writeKeys(const QList<const void *> &globals);
    virtual QString getWatermarkText(QFont &font, QColor &color, int &position);
    virtual void updateWatermark(const bool &store);
    // The time the watermark stamps; the clock's time unless replaced (tests
    // set a fixed time). An empty function restores the clock.
    void setWatermarkClock(std::function<QDateTime()> clock);
    virtual bool setValue(const QString &key, const QVariant &value);
    // Writes one key and tells whether it reached the file.
    bool storeValue(const QString &key, const QVariant &value);
    virtual QVariant value(const QString &key);
    virtual void writeLog(const QString &text);

private:
    IConfigureService();

    // Writes the key of one global at once, through setValue.
    void storeKey(const void *global);

    int m_watermarkPosition = 0;
    QFont m_watermarkFont;
    QColor m_watermarkColor;
    QString m_watermarkText;
    std::function<QDateTime()> m_watermarkClock;
};

#endif // ICONFIGURESERVICE_H
