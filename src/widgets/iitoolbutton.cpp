/*
 * Builds the button looks as style sheets or icon settings, filled with image paths, colours and
 * lengths multiplied by g_scale. Each constructor first calls init, which stores the id and wires
 * the click; all but the plain form then keep the scaled size in m_size and set up their look. The
 * plain form stops after init, so a derived class has to supply size and style itself. Since
 * g_scale is read during construction, a later change of it does not restyle a button that already
 * exists.
 */
#include "widgets/iitoolbutton.h"

#include "iglobals.h"

#include <QFontMetrics>
#include <QIcon>

namespace {
const QColor kIndicatorColor(255, 52, 56);
const QString kTabHover = QStringLiteral("#131720");
} // namespace

// Cuts fractions off instead of rounding: a height of 30 at a scale of 1.25 is 37.5 and becomes
// 37.
QSize IIToolButton::scaledSize(const QSize &size)
{
    return QSize(int(size.width() * g_scale), int(size.height() * g_scale));
}

// Call it once per button: a second call would add a second connection and every click would then
// be emitted twice. The lambda reads m_id at the moment of the click, so the signal carries the id
// held then.
void IIToolButton::init(const QVariant &id)
{
    m_id = id;
    connect(this, &QToolButton::clicked, this, [this](bool checked) { emit sgButtonClick(checked, m_id); });
}

void IIToolButton::setRichToolTip(const QString &text)
{
    setToolTip(getRichText(text, getNormalFont(30), QColor(87, 118, 118)));
}

IIToolButton::IIToolButton(QVariant id, const QString &text, const QString &normalImage,
                           const QString &hoverImage, const QString &pressedImage, QSize size, bool checkable,
                           bool imageMode, QWidget *parent)
    : QToolButton(parent)
{
    init(id);
    m_text = text;
    m_normalImage = normalImage;
    m_hoverImage = hoverImage;
    m_pressedImage = pressedImage;
    m_size = scaledSize(size);
    // In image mode the sheet draws the picture and the text appears only as a tooltip. Otherwise
    // the button is an ordinary icon with text beside it, and the hover and pressed images are
    // stored but not drawn.
    if (imageMode) {
        QString sheet;
        if (checkable) {
            setCheckable(true);
            // Rules of equal weight are decided by the last one that matches. With the checked
            // rule at the end, a checked button keeps the pressed image even while hovered or
            // disabled; an unchecked disabled one shows the hover image.
            sheet = "QToolButton{border:none;background-color:transparent;image: url(%1);padding:%4px;}"
                    "QToolButton:hover{image: url(%2);}QToolButton:pressed{image: url(%3);}"
                    "QToolButton:disabled{image: url(%2);}QToolButton:checked{image: url(%3);}";
        } else {
            sheet = "QToolButton{border:none;background-color:transparent;image: url(%1);padding:%4px;}"
                    "QToolButton:hover{image: url(%2);}QToolButton:disabled{image: url(%2);}"
                    "QToolButton:pressed{image: url(%3);}";
        }
        // The three paths are put in together, then the next arg fills %4, the lowest marker left.
        setStyleSheet(sheet.arg(normalImage, hoverImage, pressedImage).arg(0 * g_scale));
        setRichToolTip(text);
    } else {
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setText(text);
        setFont(getNormalFont(12));
        setCheckable(checkable);
        // The icon is a square as high as the button; the rest of the width is left for the text.
        setIconSize(QSize(m_size.height(), m_size.height()));
        setIcon(QIcon(normalImage));
    }
    setFixedSize(m_size);
}

IIToolButton::IIToolButton(QVariant id, const QString &toolTip, const QString &image,
                           const QString &pressedImage, bool checkable, QSize size, int padding,
                           QWidget *parent)
    : QToolButton(parent)
{
    init(id);
    m_normalImage = image;
    m_pressedImage = pressedImage;
    m_size = scaledSize(size);
    QString sheet;
    QString normal;
    QString hover;
    // The two gradients swap roles: a checkable button rests on the light one and turns dark when
    // hovered, pressed or checked, while a plain one rests on the dark one and lights up.
    if (checkable) {
        setCheckable(true);
        sheet = "QToolButton{border:none;background-color:%1;image: url(%3);border-radius:%5px;padding:%6px;}"
                "QToolButton:hover{background-color:%2;image: url(%3);}"
                "QToolButton:pressed{background-color:%2;image: url(%4);}"
                "QToolButton:checked{background-color:%2;image: url(%4);}";
        normal = g_lightGradient;
        hover = g_darkGradient;
    } else {
        sheet = "QToolButton{border:none;background-color:%1;image: url(%3);border-radius:%5px;padding:%6px;}"
                "QToolButton:hover{background-color:%2;image: url(%3);}"
                "QToolButton:pressed{background-color:%2;image: url(%4);}";
        normal = g_darkGradient;
        hover = g_lightGradient;
    }
    // The first arg fills %1 to %4 at once, the next ones %5 and then %6. Swapping the last two
    // calls would exchange the corner radius and the padding.
    setStyleSheet(sheet.arg(normal, hover, image, pressedImage).arg(2 * g_scale).arg(padding * g_scale));
    setFixedSize(m_size);
    setRichToolTip(toolTip);
}

IIToolButton::IIToolButton(QVariant id, const QString &toolTip, const QString &image, bool checkable,
                           QSize size, int padding, QWidget *parent)
    : QToolButton(parent)
{
    init(id);
    m_normalImage = image;
    m_size = scaledSize(size);
    QString sheet;
    if (checkable) {
        setCheckable(true);
        // At rest only the image is visible; gradient and frame come with hover, press or the
        // checked state. The checked rule stands last so that hovering does not replace its dark
        // gradient.
        sheet = "QToolButton{border:none;background-color:transparent;image: url(%1);border-radius:%2px;"
                "padding:%5px;}QToolButton:hover{background-color:%3;border:1px solid black;}"
                "QToolButton:pressed{background-color:%4;border:1px solid black;}"
                "QToolButton:checked{background-color:%4;border:1px solid black;}";
    } else {
        sheet = "QToolButton{border:none;background-color:transparent;image: url(%1);border-radius:%2px;"
                "padding:%5px;}QToolButton:hover{background-color:%3;border:1px solid black;}"
                "QToolButton:pressed{background-color:%4;border:1px solid black;}";
    }
    // %1 .. %5 in one go keeps the numbers in their places.
    setStyleSheet(sheet.arg(image, QString::number(4 * g_scale), g_lightGradient, g_darkGradient,
                            QString::number(padding * g_scale)));
    setFixedSize(m_size);
    setRichToolTip(toolTip);
}

IIToolButton::IIToolButton(QVariant id, const QString &text, QSize size, QColor backgroundColor, int radius,
                           QWidget *parent)
    : QToolButton(parent)
{
    init(id);
    m_text = text;
    m_size = scaledSize(size);
    setText(text);
    setFont(getFont(12, 75));
    // The radius fragment for corners 1 ends without a semicolon, so the sheet adds one before the
    // next property.
    setStyleSheet(QString("QToolButton{border:none;%1; background-color:%2;color:#dddddd;}"
                          "QToolButton:hover{color:#7d8a99;}QToolButton:pressed{color:#ed840f;}")
                      .arg(getRadiusStyle(1, int(radius * g_scale)), backgroundColor.name()));
    setFixedSize(m_size);
}

IIToolButton::IIToolButton(QVariant id, QWidget *parent) : QToolButton(parent)
{
    init(id);
}

IIToolButton::IIToolButton(QVariant id, QString toolTip, QString image, QString checkedImage, QSize size,
                           bool checkable, int indicator, QWidget *parent)
    : QToolButton(parent)
{
    init(id);
    m_normalImage = image;
    m_pressedImage = checkedImage;
    m_size = scaledSize(size);
    if (checkable) {
        setCheckable(true);
        // 0 marks the checked tab with a red line below the image, 1 with a red line at its left.
        // Any other value sets no sheet here. A button that is not checkable ignores the
        // indicator.
        if (indicator == 0) {
            // The transparent bottom border has the same width as the red one, so the image does
            // not shift when the tab gets checked.
            setStyleSheet(
                QString(
                    "QToolButton{border:none;background-color:transparent;image:url(%1);padding:%2px;"
                    "border-bottom:%5px solid transparent;}QToolButton:hover{background-color:%3;}"
                    "QToolButton:pressed{background-color:%3;image: url(%4);}"
                    "QToolButton:checked{background-color:%3;image: url(%4); border-bottom:%5px solid %6;}")
                    .arg(image, QString::number(10 * g_scale), kTabHover, checkedImage,
                         QString::number(3 * g_scale), kIndicatorColor.name()));
        } else if (indicator == 1) {
            // Here hover shows the checked image instead of a background colour, and the invisible
            // left border again reserves the room for the line.
            setStyleSheet(
                QString("QToolButton{border:none;background-color:transparent;image:url(%1);margin:%2px;"
                        "border-left:%4px solid transparent;}QToolButton:hover{image: url(%3);}"
                        "QToolButton:checked{image: url(%3); border-left:%4px solid %5;}")
                    .arg(image, QString::number(4 * g_scale), checkedImage, QString::number(3 * g_scale),
                         kIndicatorColor.name()));
        }
    } else {
        setStyleSheet(QString("QToolButton{border:none;background-color:transparent;image: url(%1);"
                              "padding:%2px;}QToolButton:hover{background-color:%3;}"
                              "QToolButton:pressed{background-color:%3;image: url(%4);}")
                          .arg(image, QString::number(10 * g_scale), kTabHover, checkedImage));
    }
    setFixedSize(m_size);
    setRichToolTip(toolTip);
}

IIToolButton::IIToolButton(QVariant id, QString text, QString icon, QSize size, int toolButtonStyle,
                           QColor textColor, QWidget *parent)
    : QToolButton(parent)
{
    init(id);
    m_normalImage = icon;
    m_size = scaledSize(size);
    setIcon(QIcon(icon));
    // The given size is the icon's size in this form. It becomes the size of the whole button only
    // in the last branch below, where the text moves to the tooltip; with visible text the button
    // is left to size itself.
    setIconSize(m_size);
    setStyleSheet(QString("QToolButton{border:none;color:%1}").arg(textColor.name()));
    setFont(getDefaultFont());
    setToolButtonStyle(Qt::ToolButtonStyle(toolButtonStyle));
    if (toolButtonStyle == Qt::ToolButtonTextBesideIcon) {
        // The two leading spaces make the gap between icon and text.
        setText("  " + text);
    } else if (toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
        setText(text);
    } else {
        setFixedSize(m_size);
        setRichToolTip(text);
    }
}

IIToolButton::IIToolButton(QVariant id, QString text, QSize size, QColor textColor, QColor backgroundColor,
                           QColor checkedTextColor, QColor checkedBackgroundColor, int radius,
                           QWidget *parent)
    : QToolButton(parent)
{
    init(id);
    m_text = text;
    m_size = scaledSize(size);
    // A radius of 0 asks for fully round ends: a scaled height of 30 gives 15. Any other radius
    // goes into the sheet as passed, without g_scale.
    if (radius == 0)
        radius = m_size.height() / 2;
    // Hover uses the same two colours at alpha 150 of 255. They go through getRgbaString because
    // name() writes no alpha.
    QColor hoverText = textColor;
    hoverText.setAlpha(150);
    QColor hoverBackground = backgroundColor;
    hoverBackground.setAlpha(150);
    const QColor transparent(Qt::transparent);
    // Transparent for both checked colours means a plain push button. If just one of them differs,
    // the button becomes checkable and gets a checked rule.
    if (checkedTextColor == transparent && checkedBackgroundColor == transparent) {
        setStyleSheet(QString("QToolButton{border:none;color:%1;background-color:%2;%5}"
                              "QToolButton:hover{color:%3;background-color:%4;}")
                          .arg(textColor.name(), backgroundColor.name(), getRgbaString(hoverText),
                               getRgbaString(hoverBackground), getRadiusStyle(1, radius)));
    } else {
        setCheckable(true);
        setStyleSheet(QString("QToolButton{border:none;color:%1;background-color:%2;%7}"
                              "QToolButton:hover{color:%5;background-color:%6;}"
                              "QToolButton:checked{color:%3;background-color:%4;}")
                          .arg(textColor.name(), backgroundColor.name(), checkedTextColor.name(),
                               checkedBackgroundColor.name(), getRgbaString(hoverText),
                               getRgbaString(hoverBackground), getRadiusStyle(1, radius)));
    }
    setText(text);
    setFont(getDefaultFont());
    // Measured after setFont, so the width belongs to the font in use. Adding the height leaves
    // half of it on each side for the round ends: a text of 100 with a height of 30 needs 130, so
    // a button 80 wide grows to 130. The given width is thus a minimum.
    const int w = QFontMetrics(font()).horizontalAdvance(text) + m_size.height();
    if (w > m_size.width())
        m_size.setWidth(w);
    setFixedSize(m_size);
}

IIToolButton::~IIToolButton() = default;

// Returns a sheet fragment to be placed inside a rule. Corners: 1 all four, 2 left, 3 right, 4
// top, 5 bottom, then single ones, 6 top left, 7 top right, 8 bottom left, 9 bottom right; any
// other value gives an empty string. Although virtual, a call from a constructor here runs this
// version, not an override in a derived class.
QString IIToolButton::getRadiusStyle(int corners, int radius)
{
    QString fragment;
    switch (corners) {
    case 1:
        fragment = "border-top-left-radius:%1px;border-bottom-left-radius:%1;"
                   "border-top-right-radius:%1px;border-bottom-right-radius:%1";
        break;
    case 2:
        fragment = "border-top-left-radius:%1px;border-bottom-left-radius:%1";
        break;
    case 3:
        fragment = "border-top-right-radius:%1px;border-bottom-right-radius:%1";
        break;
    case 4:
        fragment = "border-top-left-radius:%1px;border-top-right-radius:%1";
        break;
    case 5:
        fragment = "border-bottom-left-radius:%1px;border-bottom-right-radius:%1";
        break;
    case 6:
        fragment = "border-top-left-radius:%1px;";
        break;
    case 7:
        fragment = "border-top-right-radius:%1px;";
        break;
    case 8:
        fragment = "border-bottom-left-radius:%1px;";
        break;
    case 9:
        fragment = "border-bottom-right-radius:%1px;";
        break;
    default:
        return QString();
    }
    // One arg call replaces every %1 in the fragment, so all chosen corners get the same radius.
    return fragment.arg(radius);
}
