#ifndef ISETTINGFRAME_H
#define ISETTINGFRAME_H

#include <QStringList>
#include <QVariant>

#include "widgets/icustomwidget.h"

class IApplication;
class IConfigureService;
class ICustomSlider;
class IHotkeyLineedit;
class IHotkeySetting;
class ISwitchButton;
class ITextIconButton;
class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class WatermarkPreview;

// The "Global Settings" dialog of the main window: General, Format, Storage,
// Watermark and Hotkey pages over the configuration globals. Every change is
// written to the configuration file when it takes effect; the naming rules
// take effect when the dialog closes, whichever way it closes.
class ISettingFrame : public ICustomWidget
{
    Q_OBJECT
public:
    // Ids of the option buttons that slButtonClicked dispatches on.
    enum OptionId {
        SoundOff = 1,
        SoundOn = 2,
        BackupAsk = 3,
        BackupAlways = 4,
        BackupNever = 5,
        PhotoFormatFirst = 6,  // png, jpg, tiff, bmp
        VideoFormatFirst = 10, // mp4, flv, avi, mov
        MjpgLow = 14,
        MjpgMedium = 15,
        MjpgBest = 16,
        FolderByDate = 17,
        WatermarkTime = 19
    };
    // Ids of the other registered buttons, which change nothing by their id.
    enum ButtonId {
        SoftwareUpdateButton = 30,
        FirmwareUpgradeButton,
        ModifyPhotoPathButton,
        OpenPhotoPathButton,
        ModifyVideoPathButton,
        OpenVideoPathButton,
        ModifyDocumentPathButton,
        OpenDocumentPathButton
    };

    ISettingFrame(IApplication *app, QWidget *parent);

    // true: the General page, the document folder and the backup choice as
    // they are now, centred on the parent, modal; false: close (accept).
    virtual void showSettings(const bool &show);

    // Example names for the naming edits as they stand.
    QString namingExample() const;
    // Stores the naming edits in the globals and the file (one write).
    void applyNamingRules();
    void changePhotoPath();
    void changeVideoPath();
    void changeDocumentPath();
    // 1 Low, 2 Medium, 3 Best checked alone; 0 none.
    void checkMjpgPreset(int preset);
    void openHotkeySetting();
    void pickWatermarkColor();

    // The arguments of the restarted program: these (the first, the program
    // itself, left out) with the restart flag once.
    static QStringList restartArguments(const QStringList &arguments);

    QStackedWidget *pageStack() const { return m_pages; }
    QToolButton *navigationButton(int page) const { return m_navigation.value(page); }
    QComboBox *languageCombo() const { return m_languageCombo; }
    ICustomSlider *mjpgSlider() const { return m_mjpgSlider; }
    QLineEdit *dpiEdit() const { return m_dpiEdit; }
    QLineEdit *prefixEdit() const { return m_prefixEdit; }
    QLineEdit *numberLengthEdit() const { return m_numLengthEdit; }
    QLineEdit *numberStartEdit() const { return m_numStartEdit; }
    QLineEdit *numberIncrementEdit() const { return m_numOffsetEdit; }
    QLabel *namingExampleLabel() const { return m_exampleLabel; }
    QLineEdit *photoPathEdit() const { return m_photoPathEdit; }
    QLineEdit *videoPathEdit() const { return m_videoPathEdit; }
    QLineEdit *documentPathEdit() const { return m_documentPathEdit; }
    IHotkeyLineedit *hotkeyEdit() const { return m_hotkeyEdit; }
    IHotkeySetting *hotkeySetting() const { return m_hotkeySetting; }
    ISwitchButton *watermarkSwitch() const { return m_watermarkSwitch; }
    QWidget *watermarkContainer() const { return m_watermarkContainer; }
    QLineEdit *watermarkContentEdit() const { return m_watermarkContentEdit; }
    QComboBox *watermarkFontCombo() const { return m_watermarkFontCombo; }
    QComboBox *watermarkSizeCombo() const { return m_watermarkSizeCombo; }
    QComboBox *watermarkPositionCombo() const { return m_watermarkPositionCombo; }
    QToolButton *watermarkColorButton() const { return m_watermarkColorButton; }
    ICustomSlider *watermarkTransparencySlider() const { return m_watermarkTransparency; }

public slots:
    void slCurrentIndexChanged(int index);
    void slSizeCurrentIndexChanged(int index);
    void slNameCurrentIndexChanged(int index);
    void slPosCurrentIndexChanged(int index);
    void slButtonClicked(bool checked, QVariant id);

private:
    void initUI();
    QToolButton *createNavigationButton(const QString &text);
    QWidget *createGeneralPage();
    QWidget *createFormatPage();
    QWidget *createStoragePage();
    QWidget *createWatermarkPage();
    QWidget *createHotkeyPage();
    ITextIconButton *createOptionButton(int id, const QString &text, const QSize &size, QWidget *parent);
    // The pages' common layout: margins, header labels and indented rows.
    static QVBoxLayout *pageLayout(QWidget *page);
    static QHBoxLayout *addRow(QVBoxLayout *page);
    static void addHeader(QVBoxLayout *page, const QString &text, bool first);
    // Writes the key of one configuration global at once.
    static void store(const void *global);
    void showPage(int page);
    // Every way the dialog closes applies what is still pending: the naming
    // rules, and a DPI text that was never a valid value.
    void applyPendingEdits();
    void closeApplying();
    void onDpiEdited(const QString &text);
    void onLanguageConfirmed(const QString &langId);
    // The folder the user picks, with a trailing "/"; empty when cancelled.
    QString chooseFolder();
    // Video and document folders: pick, confirm, store at once.
    // refusal: the message for a folder that takes no file (%1 folder, %2 why).
    void changeFolder(QLineEdit *edit, void (IConfigureService::*setter)(const QString &),
                      const QString &refusal);
    void refuseFolder(const QString &text);

    IApplication *m_app = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QToolButton *> m_navigation;
    QLineEdit *m_prefixEdit = nullptr;
    QLineEdit *m_numLengthEdit = nullptr;
    QLineEdit *m_numStartEdit = nullptr;
    QLineEdit *m_numOffsetEdit = nullptr;
    IHotkeyLineedit *m_hotkeyEdit = nullptr;
    IHotkeySetting *m_hotkeySetting = nullptr;
    ICustomSlider *m_mjpgSlider = nullptr;
    WatermarkPreview *m_watermarkPreview = nullptr;
    QWidget *m_watermarkContainer = nullptr;
    QLineEdit *m_documentPathEdit = nullptr;

    QLineEdit *m_photoPathEdit = nullptr;
    QLineEdit *m_videoPathEdit = nullptr;
    QLabel *m_exampleLabel = nullptr;
    QComboBox *m_languageCombo = nullptr;
    QLineEdit *m_dpiEdit = nullptr;
    ISwitchButton *m_watermarkSwitch = nullptr;
    QLineEdit *m_watermarkContentEdit = nullptr;
    QComboBox *m_watermarkFontCombo = nullptr;
    QComboBox *m_watermarkSizeCombo = nullptr;
    QComboBox *m_watermarkPositionCombo = nullptr;
    QToolButton *m_watermarkColorButton = nullptr;
    ICustomSlider *m_watermarkTransparency = nullptr;
};

#endif // ISETTINGFRAME_H
