#ifndef IAUTOPREVIEWFRAME_H
#define IAUTOPREVIEWFRAME_H

#include <QImage>
#include <QRect>
#include <QWidget>

class IApplication;
class QLabel;
class QTimer;

// The overlay that shows a freshly scanned page over the stopped live
// picture until the user keeps it ("Save") or throws it away ("Rescan").
// sgSaveImage carries the kept page, or a null image and an empty path.
class IAutoPreviewFrame : public QWidget
{
    Q_OBJECT
public:
    IAutoPreviewFrame(IApplication *app, const QRect &target, QWidget *parent);

    // Shows the page of path once its file reads completely; the buttons
    // wait for it.
    void showImage(const QImage &image, const QString &path);

    QString path() const { return m_path; }
    QLabel *pictureLabel() const { return m_pictureLabel; }
    QWidget *saveButton() const { return m_saveButton; }
    QWidget *rescanButton() const { return m_rescanButton; }
    // The page's file has been read (or given up on) and the buttons work.
    bool isReady() const;

signals:
    void sgSaveImage(QImage image, QString path);

public slots:
    void slSave();
    void slRescanner();

private:
    void tryLoad();
    void setReady(const QPixmap &picture);

    QString m_path;
    QImage m_image;
    QLabel *m_pictureLabel = nullptr;
    QTimer *m_timer = nullptr;
    QRect m_target;
    QWidget *m_saveButton = nullptr;
    QWidget *m_rescanButton = nullptr;
    IApplication *m_app = nullptr;
    // Retries of a page whose file is not complete yet.
    QTimer *m_loadTimer = nullptr;
    int m_loadAttempts = 0;
    qint64 m_lastSize = -1;
};

#endif // IAUTOPREVIEWFRAME_H
