// Fonts, rich text and the factories of the common styled widgets.
#include "iglobals.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QScreen>

// Makes the interface's fonts, rich-text and colour strings, and its common widgets, with sizes
// multiplied by the shared g_scale. The font helpers all end in getFont, which picks the family by
// g_langId and corrects the size for the screen through scaledFontPointSize. The factories write
// sizes and colours into a style sheet once, at creation, so a later change of g_scale does not
// reach widgets already made. The combo box draws its arrow from the compiled-in resources and has
// them registered first.
int scaledFontPointSize(int size, double logicalDpiX)
{
    return int(double(float(96.0 / logicalDpiX) * float(size)) * g_scale);
}

QFont getFont(int size, int weight)
{
    // The Chinese interface's font is a CJK UI font with Latin letters of its
    // own. Left to the font set-up, the Latin letters come from another
    // family (DejaVu Sans: wider, and with a lighter face of its own) than
    // the Chinese ones beside them.
    static const bool chineseFontSet =
        (QFont::insertSubstitution(QString::fromUtf8("微软雅黑"), QStringLiteral("WenQuanYi Micro Hei")),
         true);
    Q_UNUSED(chineseFontSet)
    QFont font;
    font.setFamily(g_langId == "2052" ? QString::fromUtf8("微软雅黑") : QString("Arial"));
    // Stands when there is no primary screen; at 96 the size is changed by g_scale alone.
    double dpi = 96.0;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchX();
    // The conversion truncates, and setPointSize refuses 0 or less, hence the floor of 1. Size 12
    // at 96 DPI and scale 1.5 becomes 18; at 192 DPI and scale 1 it becomes 6.
    font.setPointSize(qMax(1, scaledFontPointSize(size, dpi)));
    font.setWeight(weight);
    font.setItalic(false);
    return font;
}

QFont getNormalFont(int size)
{
    // 50 is QFont::Normal on the weight scale of 0 to 99.
    return getFont(size, 50);
}

QFont getWeightFont(int weight)
{
    return getFont(12, weight);
}

QFont getDefaultFont()
{
    return getFont(12, 50);
}

QString getRichText(const QString &text, const QFont &font, const QColor &color)
{
    // The text is put in last, so a "%1" inside it stays as written instead of being filled by a
    // later arg. The size is read in points, as getFont sets it; a font sized in pixels would give
    // -1 here.
    return QString("<font style = 'font-family:%1; font-size:%2px; color:%3;'>%4</font>")
        .arg(font.family())
        .arg(font.pointSize())
        .arg(color.name())
        .arg(text);
}

QString getRgbaString(const QColor &color)
{
    // Alpha goes out as 0 to 255, which Qt style sheets accept, not as the 0 to 1 of CSS:
    // half-transparent red is rgba(255,0,0,128).
    return QString("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// ---- widget factories ------------------------------------------------------

// Outside any namespace: Q_INIT_RESOURCE declares the resource's function.
static void registerWidgetResources()
{
    Q_INIT_RESOURCE(widgets);
}

void initWidgetResources()
{
    // The static's initialiser runs on the first call alone, so each user of the resources can
    // call this without counting.
    static const bool registered = (registerWidgetResources(), true);
    Q_UNUSED(registered)
}

QLabel *createLabel(const QString &text, QWidget *parent)
{
    QLabel *label = new QLabel(text, parent);
    label->setStyleSheet("color:black;background-color:transparent;");
    label->setFont(getWeightFont(50));
    return label;
}

QLabel *createColorLabel(const QString &text, const QColor &color, QWidget *parent)
{
    QLabel *label = new QLabel(text, parent);
    // name() gives #rrggbb without alpha, so a translucent colour comes out opaque.
    label->setStyleSheet(QString("color:%1;background-color:transparent;").arg(color.name()));
    label->setFont(getWeightFont(50));
    return label;
}

QLabel *createFontLabel(const QString &text, const QColor &color, const QFont &font, QWidget *parent)
{
    QLabel *label = new QLabel(text, parent);
    label->setStyleSheet(QString("color:%1;background-color:transparent;").arg(color.name()));
    label->setFont(font);
    return label;
}

QLineEdit *createLineEdit(const QString &text, QWidget *parent)
{
    QLineEdit *edit = new QLineEdit(text, parent);
    edit->setFont(getDefaultFont());
    edit->setStyleSheet(QString("border:none;border-radius:%1px;").arg(4 * g_scale));
    return edit;
}

QLineEdit *createColorLineEdit(const QString &text, const QColor &textColor, const QColor &borderColor,
                               const QColor &backgroundColor, QWidget *parent)
{
    QLineEdit *edit = new QLineEdit(text, parent);
    edit->setFont(getDefaultFont());
    // The arg overload for several values takes strings only, so the radius goes in by a second
    // call, which fills the marker left over, %4. The border stays 1px at every scale.
    edit->setStyleSheet(QString("color:%1;border:1px solid %2;background-color:%3;border-radius:%4px;")
                            .arg(textColor.name(), borderColor.name(), backgroundColor.name())
                            .arg(4 * g_scale));
    return edit;
}

QLabel *createRoundLabel(int height, const QColor &color, QWidget *parent)
{
    QLabel *label = new QLabel(parent);
    // Must come before the style sheet: the fixed height resizes the label at once, and the radius
    // is taken from label->height(). Height 30 at scale 1.5 gives 45 and a radius of 22, rounded
    // down so that it does not exceed half the height.
    label->setFixedHeight(int(height * g_scale));
    label->setStyleSheet(QString("border:none;background-color:rgba(%1,%2,%3,%4);border-radius:%5")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(color.alpha())
                             .arg(label->height() / 2));
    return label;
}

QProgressBar *createProgressBar(Qt::Orientation orientation, int thickness, const QColor &chunkColor,
                                const QColor &backgroundColor, QWidget *parent)
{
    QProgressBar *bar = new QProgressBar(parent);
    bar->setOrientation(orientation);
    // Thickness is measured across the bar: the height of a horizontal one, the width of a
    // vertical one. The other side is left to the layout.
    const int t = int(thickness * g_scale);
    if (orientation == Qt::Horizontal)
        bar->setFixedHeight(t);
    else
        bar->setFixedWidth(t);
    // One arg call fills both %1 markers, so the trough and the chunk share a radius. Thickness 10
    // at scale 1.25 gives t = 12 and a radius of 6.
    bar->setStyleSheet(QString("QProgressBar {border:none;border-radius:%1px;background-color:%3;}"
                               "QProgressBar::chunk {border-radius:%1px;background-color:%2;}")
                           .arg(QString::number(t / 2), chunkColor.name(), backgroundColor.name()));
    return bar;
}

QComboBox *createComboBox(const QStringList &items, const int &height, const QFont &font,
                          const int &itemHeight, const QFont &listFont, QWidget *parent)
{
    initWidgetResources();
    QComboBox *box = new QComboBox(parent);
    box->addItems(items);
    // A list view of its own lets the popup have a separate font and follow the ::item height
    // below, which the default popup may ignore. setView hands it to the box.
    QListView *list = new QListView(box);
    list->setFont(listFont);
    box->setView(list);
    box->setFont(font);
    // As strings, all the values go into one arg call, and fractions are kept: at scale 1.5 the
    // border is 1.5px and the radius 4.5px.
    const auto n = [](double v) { return QString::number(v); };
    // The markers are numbered by value, not by place, and several repeat, so a new size needs its
    // own number and its argument in the same position. Both heights arrive unscaled: 30 at scale
    // 1.5 becomes 45px.
    box->setStyleSheet(
        QString("QComboBox {   border: %1px solid rgb(204,204,204);   border-radius: %3px;   "
                "padding: %1px %2px %1px %2px;   height: %5px;   color: rgb(100,100,100);} "
                "QComboBox QAbstractItemView::item {   height: %6px;} QComboBox::drop-down {   "
                "subcontrol-origin: padding;   subcontrol-position: top right;   width: %4px;   "
                "color: rgb(100,100,100);   border-left-width: %1px;   border-left-color: "
                "rgb(204,204,204);   border-left-style: solid;   border-top-right-radius: %3px;   "
                "border-bottom-right-radius: %3px;} QComboBox::down-arrow {   width: %7px;   "
                "height: %7px;   image: url(:/ui/ui/downArrow.svg);} QScrollBar:vertical {   "
                "border: none;   background: rgba(0,0,0,0);   width: %8px;   margin: 0px 0px 0px "
                "0px;}QScrollBar::handle:vertical {   background: rgba(0, 0, 0, 30%);   "
                "border-radius: %9px;   min-height: 20px;}QScrollBar::handle:vertical:hover {   "
                "background: rgba(0, 0, 0, 50%);}QScrollBar::add-line:vertical, "
                "QScrollBar::sub-line:vertical {   background: rgba(0, 0, 0, 0);   border: none;   "
                "height: 0px;}QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical {   "
                "background: rgba(0, 0, 0, 0);   border: none;   width: 0px;   height: 0px;}"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {   background: "
                "rgba(0, 0, 0, 0);}")
            .arg(n(g_scale), n(2 * g_scale), n(3 * g_scale), n(30 * g_scale), n(height * g_scale),
                 n(itemHeight * g_scale), n(20 * g_scale), n(8 * g_scale), n(4 * g_scale)));
    return box;
}
