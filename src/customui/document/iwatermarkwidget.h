#ifndef IWATERMARKWIDGET_H
#define IWATERMARKWIDGET_H

#include "iimagetansformthread.h"
#include "widgets/ibaseframe.h"

class IApplication;
class ICustomSlider;
class ITextIconButton;
class QComboBox;
class QLineEdit;
class QToolButton;

// "Watermark" page of the batch frame: text, optionally the time, font,
// size, colour, position and transparency. Every change emits a fresh
// record.
class IWatermarkWidget : public IBaseFrame
{
    Q_OBJECT
public:
    static constexpr int CloseId = 0;
    static constexpr int TimeId = 19;

    IWatermarkWidget(IApplication *app, QWidget *parent);

    // Built now: with the time box checked it carries this moment's time.
    WatermarkData watermarkData() const;
    // Every choice back to its default; the widgets' own change signals
    // announce the default record.
    void reset();
    void emitDataChange();
    void chooseColor();

    // The family "Arial" resolves to on this system, the default font.
    static QString defaultFamily();

    ITextIconButton *timeBox() const { return m_timeBox; }
    QLineEdit *textEdit() const { return m_textEdit; }
    QComboBox *sizeBox() const { return m_sizeBox; }
    QComboBox *fontBox() const { return m_fontBox; }
    QComboBox *positionBox() const { return m_positionBox; }
    QToolButton *colorButton() const { return m_colorButton; }
    ICustomSlider *transparencySlider() const { return m_slider; }

signals:
    void sgWatermarkDataChange(const WatermarkData &data);

public slots:
    void slSizeCurrentIndexChanged(int index);
    void slNameCurrentIndexChanged(int index);
    void slPosCurrentIndexChanged(int index);

private:
    void showColor();

    IApplication *m_app;
    ITextIconButton *m_timeBox = nullptr;
    QLineEdit *m_textEdit = nullptr;
    QComboBox *m_sizeBox = nullptr;
    QComboBox *m_fontBox = nullptr;
    QComboBox *m_positionBox = nullptr;
    QToolButton *m_colorButton = nullptr;
    ICustomSlider *m_slider = nullptr;
    bool m_addTime = false;
    QString m_text;
    int m_position = 0;
    int m_transparency = 100;
    QString m_fontFamily;
    int m_fontSize = 12;
    QString m_colorName;
};

#endif // IWATERMARKWIDGET_H
