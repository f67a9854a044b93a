#ifndef IUNIFIEDFORMATWIDGET_H
#define IUNIFIEDFORMATWIDGET_H

#include "widgets/ibaseframe.h"

#include <QStringList>

class IApplication;
class QComboBox;
class QLineEdit;
class QToolButton;

// "Unified size" page of the batch frame: the paper every checked page is
// laid on. Every change is emitted as the format parameter list.
class IUnifiedFormatWidget : public IBaseFrame
{
    Q_OBJECT
public:
    enum Size { A3Horizontal = 0, A3Vertical = 1, A4Horizontal = 2, A4Vertical = 3, Customize = 4 };
    static constexpr int CloseId = 0;

    IUnifiedFormatWidget(IApplication *app, QWidget *parent);

    // Width mm, height mm, dpi, colour name, vertical, horizontal and
    // adjustment index.
    QStringList formatData() const;
    // A4 portrait, 300 dpi, white, centred, "No Change"; emits that once.
    void reset();
    void emitFormat();
    // Runs the colour dialog for the background.
    void selectColor();

    QComboBox *sizeBox() const { return m_sizeBox; }
    QComboBox *dpiBox() const { return m_dpiBox; }
    QComboBox *adjustBox() const { return m_adjustBox; }
    QComboBox *verticalBox() const { return m_verticalBox; }
    QComboBox *horizontalBox() const { return m_horizontalBox; }
    QLineEdit *widthEdit() const { return m_widthEdit; }
    QLineEdit *heightEdit() const { return m_heightEdit; }
    QToolButton *colorButton() const { return m_colorButton; }

signals:
    void sgFormatDataChange(const QStringList &data);

public slots:
    void slA4CurrentIndexChanged(int index);
    void slDpiCurrentIndexChanged(int index);
    void slAdjustCurrentIndexChanged(int index);
    void slVerticalCurrentIndexChanged(int index);
    void slHorizontalCurrentIndexChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setColor(const QString &name);
    void onWidthChanged(const QString &text);
    void onHeightChanged(const QString &text);

    IApplication *m_app;
    QComboBox *m_sizeBox = nullptr;
    QComboBox *m_dpiBox = nullptr;
    QComboBox *m_adjustBox = nullptr;
    QComboBox *m_verticalBox = nullptr;
    QComboBox *m_horizontalBox = nullptr;
    QLineEdit *m_widthEdit = nullptr;
    QLineEdit *m_heightEdit = nullptr;
    QToolButton *m_colorButton = nullptr;
    bool m_emit = true;
};

#endif // IUNIFIEDFORMATWIDGET_H
