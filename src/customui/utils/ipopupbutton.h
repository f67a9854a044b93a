#ifndef IPOPUPBUTTON_H
#define IPOPUPBUTTON_H

#include <QToolButton>

class QLabel;

// Header of a capture strip: "Thumbnail (n)" with an arrow; checked while
// the list is unfolded.
class IPopupButton : public QToolButton
{
    Q_OBJECT
public:
    explicit IPopupButton(QWidget *parent = nullptr);

    void setCount(int count);
    QString countText() const;

signals:
    void sgClicked(bool checked);

private:
    void initUI();
    void onClicked();

    QLabel *m_arrowLabel = nullptr;
    QLabel *m_countLabel = nullptr;
};

#endif // IPOPUPBUTTON_H
